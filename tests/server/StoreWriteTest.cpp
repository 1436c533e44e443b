// Writers that arrive together share a transaction: each must still stand or fall on its own, and none may
// return before its work is committed.
#include "ServerTestFixture.h"

#include <thread>

namespace servertest {
namespace {

using tbserver::Connection;

// Players whose device matches the LIKE pattern, read in a transaction of its own.
int64_t CountDevices(tbserver::Store& store, const std::string& pattern) {
    int64_t count = 0;
    store.Transact(
        [&](Connection& db) {
            count = db.Run("SELECT COUNT(*) FROM players WHERE device LIKE ?", {pattern}).Integer(0, 0);
        },
        tbserver::Store::Access::Read);
    return count;
}

TEST_P(ServerTest, ConcurrentWritersStandOrFallAlone) {
    // Every third writer fails after its insert (a refusal), every third one more breaks a unique key: both must
    // be undone alone, while the writers beside them in the same transaction commit and see their rows.
    constexpr int kThreads = 12;
    constexpr int kRounds = 40;
    std::atomic<int> wrongOutcomes{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int r = 0; r < kRounds; ++r) {
                const std::string device = "w" + std::to_string(t) + "-" + std::to_string(r);
                const int kind = (t + r) % 3;
                try {
                    store->Transact([&](Connection& db) {
                        db.Run("INSERT INTO players (id, device) VALUES (?, ?)", {"id-" + device, device});
                        if (kind == 1) throw std::runtime_error("refused");
                        if (kind == 2) db.Run("INSERT INTO players (id, device) VALUES (?, ?)", {"x" + device, device});
                    });
                    if (kind != 0) ++wrongOutcomes;
                } catch (const std::runtime_error& e) {
                    if (kind == 0 || (kind == 1 && std::string(e.what()) != "refused")) ++wrongOutcomes;
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrongOutcomes.load(), 0);
    int64_t kept = 0;
    for (int t = 0; t < kThreads; ++t)
        for (int r = 0; r < kRounds; ++r)
            kept += (t + r) % 3 == 0 ? 1 : 0;
    EXPECT_EQ(CountDevices(*store, "w%"), kept);
    EXPECT_EQ(CountDevices(*store, "x%"), 0);
}

TEST_P(ServerTest, AWriterReturnsWithItsWorkReadableByOthers) {
    std::vector<std::thread> threads;
    std::atomic<int> missing{0};
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int r = 0; r < 25; ++r) {
                const std::string device = "v" + std::to_string(t) + "-" + std::to_string(r);
                store->Transact([&](Connection& db) {
                    db.Run("INSERT INTO players (id, device) VALUES (?, ?)", {"id-" + device, device});
                });
                if (CountDevices(*store, device) != 1) ++missing;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(missing.load(), 0);
}

}  // namespace
}  // namespace servertest
