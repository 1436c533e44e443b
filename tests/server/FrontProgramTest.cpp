// The real program's HTTP front facing what no game sends: endless bodies, crowds of slow and idle peers, more
// connections than it takes, and a store it may not write.
#include "LoopbackSocket.h"
#include "ServerProcess.h"
#include "ServerTestFixture.h"

#include "EngineFixture.h"
#include "game/core/server/SQLStatement.h"

#include <httplib.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

namespace servertest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The most memory the process has held at once (its peak resident set), in bytes.
size_t PeakMemory(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
    return 0;
}

// A normal request on a fresh connection from 127.0.0.1: how long its answer took, or none without one.
std::optional<Clock::duration> Probe(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5s);
    client.set_read_timeout(5s);
    const auto start = Clock::now();
    const std::string statement = SQLStatement::SelectAllFrom("GetLockVersion").Build();
    const auto result = client.Get(("/v3.php?req=" + httplib::detail::encode_query_param(statement)).c_str());
    if (!result || result->status != 200 || result->body != "version\n1.0.0") return std::nullopt;
    return Clock::now() - start;
}

TEST(FrontProgramTest, BodiesOverTheCapAreRefusedWhileTheyAreReadWhateverTheirFraming) {
    TestDatabase database(Backend::Sqlite);
    ServerProcess server(database.Address());
    const std::string post =
        "POST /v3.php?&time=x HTTP/1.1\r\nHost: a\r\nContent-Type: application/x-www-form-urlencoded\r\n";
    const std::string piece(64 * 1024, 'A');
    struct Framing {
        std::string head;
        std::string piece;
    };
    const std::vector<Framing> framings{
        {post + "Transfer-Encoding: chunked\r\n\r\n4\r\nreq=\r\n", "10000\r\n" + piece + "\r\n"},
        {post + "Content-Length: 1073741824\r\n\r\nreq=", piece},
    };
    // Four peers of each framing at once, each offering up to a gigabyte.
    std::atomic<int> refused{0};
    std::atomic<size_t> mostSent{0};
    std::vector<std::thread> peers;
    for (const Framing& framing : framings) {
        for (int i = 0; i < 4; ++i) {
            peers.emplace_back([&] {
                LoopbackSocket peer(server.GamePort());
                std::string answer;
                size_t sent = 0;
                if (peer.Send(framing.head)) {
                    while (sent < (size_t{1} << 30) && (answer += peer.Pending()).empty()) {
                        if (!peer.Send(framing.piece, 200ms)) break;
                        sent += framing.piece.size();
                    }
                }
                answer += peer.Receive(2000ms);
                if (answer.starts_with("HTTP/1.1 413")) ++refused;
                for (size_t most = mostSent; sent > most && !mostSent.compare_exchange_weak(most, sent);) {
                }
            });
        }
    }
    for (auto& peer : peers)
        peer.join();
    EXPECT_EQ(refused, 8);
    EXPECT_LT(mostSent, size_t{32} << 20) << "the server went on reading past the cap";
    EXPECT_LT(PeakMemory(server.Pid()), size_t{64} << 20);
    EXPECT_TRUE(Probe(server.GamePort()));
}

TEST(FrontProgramTest, AThousandTricklingAndIdlePeersNeitherDelayAnAnswerNorOutstayTheirDeadlines) {
    TestDatabase database(Backend::Sqlite);
    ServerProcess server(database.Address(), {"--read-timeout", "3", "--keep-alive", "3"});
    // From ten addresses, a hundred each, within the per-address cap.
    std::vector<LoopbackSocket> trickling;
    std::vector<LoopbackSocket> idle;
    for (int i = 0; i < 1000; ++i) {
        auto& into = i % 2 == 0 ? trickling : idle;
        into.emplace_back(server.GamePort(), "127.0.0." + std::to_string(2 + i / 100));
        ASSERT_TRUE(into.back().Connected()) << i;
    }
    const auto opened = Clock::now();
    // A head that never ends: its request line, then a header line that goes on and on, a byte a round per peer.
    const std::string head = "GET /v3.php?req=x HTTP/1.1\r\nX-Pad: ";
    size_t round = 0;
    auto trickle = [&] {
        const char byte = round < head.size() ? head[round] : 'a';
        for (auto& peer : trickling)
            peer.Send(std::string(1, byte), 50ms);
        ++round;
    };
    Clock::duration slowest{};
    while (Clock::now() - opened < 2500ms) {
        trickle();
        const auto took = Probe(server.GamePort());
        ASSERT_TRUE(took) << "a probe went unanswered";
        slowest = std::max(slowest, *took);
        std::this_thread::sleep_for(100ms);
    }
    // Generous for a loaded machine; a server that gave each peer a thread answered after 24 s.
    EXPECT_LT(slowest, 1s);
    // A head that is still coming in is cut off at its deadline however steadily its bytes arrive, and an idle
    // connection at the keep-alive limit.
    while (Clock::now() - opened < 3500ms) {
        trickle();
        std::this_thread::sleep_for(100ms);
    }
    size_t stillOpen = 0;
    for (auto* group : {&trickling, &idle})
        for (auto& peer : *group)
            if (!peer.ClosedByPeer(Clock::now() - opened < 6s ? 500ms : 0ms)) ++stillOpen;
    EXPECT_EQ(stillOpen, 0u);
}

TEST(FrontProgramTest, ConnectionsOverTheCapsAreClosedAtOnceWhileTheOthersAreServed) {
    TestDatabase database(Backend::Sqlite);
    ServerProcess server(database.Address(), {"--max-connections", "30", "--max-per-address", "20"});
    std::vector<LoopbackSocket> held;
    for (int i = 0; i < 20; ++i)
        held.emplace_back(server.GamePort(), "127.0.0.2");
    LoopbackSocket sameAddress(server.GamePort(), "127.0.0.2");
    EXPECT_TRUE(sameAddress.ClosedByPeer(2s)) << "a 21st connection from one address";
    for (int i = 0; i < 9; ++i)
        held.emplace_back(server.GamePort(), "127.0.0.3");
    EXPECT_TRUE(Probe(server.GamePort())) << "the 30th connection is served";
    // The probe's connection is given back once the server has seen it close.
    std::this_thread::sleep_for(1s);
    held.emplace_back(server.GamePort(), "127.0.0.3");
    LoopbackSocket overall(server.GamePort(), "127.0.0.4");
    EXPECT_TRUE(overall.ClosedByPeer(2s)) << "a 31st connection";
    for (auto& peer : held)
        EXPECT_FALSE(peer.ClosedByPeer(0ms)) << "a connection within the caps was closed";
}

// Sets or clears the immutable flag, which makes a file unwritable even to root and through descriptors opened
// before. False when the process may not (it takes CAP_LINUX_IMMUTABLE).
bool SetImmutable(const std::filesystem::path& file, bool on) {
    const int fd = open(file.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
}

class UnwritableStoreTest : public testing::Test {
protected:
    void TearDown() override {
        for (const char* suffix : {"", "-wal", "-shm"})
            SetImmutable(file.string() + suffix, false);
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir = testsupport::MakeTempDir("unwritable-store");
    std::filesystem::path file = dir / "server.sqlite";
    std::string address = "sqlite:" + file.string();
};

TEST_F(UnwritableStoreTest, AtStartTheServerRefusesWithTheReason) {
    { ServerProcess first(address); }
    // Without the immutable flag, as an ordinary user, a file without write permission does the same.
    if (!SetImmutable(file, true)) {
        ASSERT_NE(geteuid(), 0u) << "root could not make the store immutable";
        chmod(file.c_str(), 0444);
    }
    const ServerProcess::Outcome outcome = ServerProcess::RunToExit(address);
    EXPECT_EQ(outcome.status, 1) << outcome.output;
    EXPECT_NE(outcome.output.find("cannot write " + file.string()), std::string::npos) << outcome.output;
}

TEST_F(UnwritableStoreTest, AtRunTimeTheServerStopsWithTheReason) {
    ServerProcess server(address);
    httplib::Client client("127.0.0.1", server.GamePort());
    auto setSave = [&](const std::string& id, const std::string& version) {
        const auto reply = client.Post(
            "/v3.php?&time=x",
            httplib::Params{
                {"req", SQLStatement::SelectAllFrom("SetSave").Text(id).Text(version).Text("c2F2").Build()}});
        return !reply ? "" : std::to_string(reply->status) + " " + reply->body;
    };
    const std::string login = SQLStatement::SelectAllFrom("Login").Text("").Text("dev").Text("deviceid").Build();
    const auto signedIn = client.Get(("/v3.php?req=" + httplib::detail::encode_query_param(login)).c_str());
    ASSERT_TRUE(signedIn && signedIn->status == 200);
    const std::string id = signedIn->body.substr(signedIn->body.find('\n') + 1);
    ASSERT_EQ(setSave(id, "1"), "200 result\nOK");
    // The log takes every commit; once it cannot be written, no save can be kept.
    if (!SetImmutable(file.string() + "-wal", true)) GTEST_SKIP() << "the store cannot be made immutable here";
    EXPECT_EQ(setSave(id, "2"), "500 error");
    EXPECT_EQ(server.WaitForExit(5s), std::optional<int>(1));
    EXPECT_NE(server.ErrorOutput().find("the store cannot be written"), std::string::npos) << server.ErrorOutput();
}

}  // namespace
}  // namespace servertest
