#pragma once

#include "server/GameServer.h"
#include "server/Log.h"
#include "server/store/Store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace servertest {

enum class Backend { Sqlite, Postgres };
std::string BackendName(const testing::TestParamInfo<Backend>& info);

// A fresh database of one backend per test: a SQLite file in a temporary folder, or a PostgreSQL database made on
// the server that $TB_TEST_POSTGRES names ("postgresql://USER@HOST:PORT", without a database) and dropped after.
// Without that variable the PostgreSQL cases skip.
class TestDatabase {
public:
    explicit TestDatabase(Backend backend);
    ~TestDatabase();
    // Empty when the backend is not reachable; SkipReason() says why.
    const std::string& Address() const { return address_; }
    const std::string& SkipReason() const { return skip_; }

private:
    Backend backend_;
    std::filesystem::path folder_;
    std::string admin_;
    std::string name_;
    std::string address_;
    std::string skip_;
};

// A reply as the game reads it: through the game's own reply split.
struct ClientReply {
    int status = 0;
    std::vector<std::string> columns;
    std::optional<std::vector<std::vector<std::string>>> rows;

    // The cell of a column by name in a row; throws when missing.
    const std::string& Cell(size_t row, const std::string& column) const;
    size_t RowCount() const { return rows ? rows->size() : 0; }
};

// The game server on one backend with a clock the test sets, answering statements built by the game's statement
// builder and read back by the game's reply split.
class ServerTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override;
    void TearDown() override;

    ClientReply Call(const std::string& statement);
    // Signs in a device; the new player's id.
    std::string Login(const std::string& device);
    // Uploads a profile with this name, experience and region.
    void Profile(const std::string& id, const std::string& name, int64_t exp, const std::string& region = "RU");
    // The same upload, its reply unchecked.
    ClientReply UploadProfile(const std::string& id, const std::string& name, int64_t exp,
                              const std::string& region = "RU");
    // The first cell of the first row, or "" for a reply without rows.
    std::string First(const std::string& statement);

    std::atomic<int64_t> now{1767582000};  // Monday 2026-01-05 03:00 UTC
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<tbserver::Store> store;
    tbserver::Log log{tbserver::Log::Level::Off};
    std::unique_ptr<tbserver::GameServer> server;
};

}  // namespace servertest
