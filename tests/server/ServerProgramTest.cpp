// The program as a whole: its HTTP side facing slow and oversized clients, and a crash in the middle of play.
#include "LoopbackSocket.h"
#include "ServerProcess.h"
#include "ServerTestFixture.h"

#include "game/core/server/SQLCommandGetValues.h"
#include "game/core/server/SQLStatement.h"
#include "server/http/HttpFront.h"

#include <httplib.h>

#include <chrono>

namespace servertest {
namespace {

using namespace std::chrono_literals;

// The first cell of the first row of a GET, as the game reads it.
std::string Ask(httplib::Client& client, const std::string& statement) {
    const auto result = client.Get(("/v3.php?req=" + httplib::detail::encode_query_param(statement)).c_str());
    if (!result || result->status != 200) return "<failed>";
    SQLCommand::Columns columns;
    SQLCommand::Rows rows;
    SQLCommandGetValues::Split(result->body, columns, rows);
    return rows && !rows->empty() && !rows->front().empty() ? rows->front().front() : "";
}

class HttpFrontTest : public testing::Test {
protected:
    void SetUp() override {
        options.gamePort = 0;
        options.timePort = 0;
        options.readTimeout = 3s;
        options.keepAlive = 3s;
        options.threads = 16;
        store = tbserver::OpenStore(database.Address());
        game = std::make_unique<tbserver::GameServer>(*store, tbserver::ServerSettings{}, log);
        front = std::make_unique<tbserver::HttpFront>(*game, log, options);
        ASSERT_TRUE(front->Start());
    }

    TestDatabase database{Backend::Sqlite};
    tbserver::Log log{tbserver::Log::Level::Off};
    tbserver::HttpFront::Options options;
    std::unique_ptr<tbserver::Store> store;
    std::unique_ptr<tbserver::GameServer> game;
    std::unique_ptr<tbserver::HttpFront> front;
};

TEST_F(HttpFrontTest, AnOversizedBodyIsRefusedBeforeItIsRead) {
    LoopbackSocket peer(front->GamePort());
    ASSERT_TRUE(peer.Connected());
    peer.Send(
        "POST /v3.php?&time=x HTTP/1.1\r\nHost: a\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: 1073741824\r\n\r\nreq=");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(peer.Receive(10s).starts_with("HTTP/1.1 413")) << "the gigabyte is never waited for";
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST_F(HttpFrontTest, SlowAndIdleConnectionsNeitherStallOthersNorLinger) {
    // More half-sent heads than the old server had workers; each holds one worker until its read time-out.
    std::vector<LoopbackSocket> slow;
    for (int i = 0; i < 14; ++i) {
        slow.emplace_back(front->GamePort());
        slow.back().Send("GET /v3.php?req=");
    }
    // Answered while they still hold their workers (a starved server would answer after their read time-out).
    httplib::Client client("127.0.0.1", front->GamePort());
    client.set_read_timeout(2s);
    EXPECT_EQ(Ask(client, SQLStatement::SelectAllFrom("GetLockVersion").Build()), "1.0.0");
    // The server closes every one of them once it has waited its read time-out.
    for (auto& peer : slow)
        EXPECT_TRUE(peer.ClosedByPeer(10s)) << "a slow connection is still open";
    LoopbackSocket idle(front->GamePort());
    EXPECT_TRUE(idle.ClosedByPeer(10s)) << "an idle connection is closed";
}

// A save the server acknowledged is still there after the process is killed in the middle of its work.
class CrashTest : public testing::TestWithParam<Backend> {};

TEST_P(CrashTest, AKilledServerLosesNoAcknowledgedSave) {
    TestDatabase database(GetParam());
    if (database.Address().empty()) GTEST_SKIP() << database.SkipReason();
    std::vector<std::pair<std::string, std::string>> saved;
    {
        ServerProcess server(database.Address());
        httplib::Client client("127.0.0.1", server.GamePort());
        for (int i = 0; i < 20; ++i) {
            const std::string id = Ask(
                client,
                SQLStatement::SelectAllFrom("Login").Text("").Text("dev" + std::to_string(i)).Text("deviceid").Build());
            const std::string save = "c2F2" + std::to_string(1000 + i);  // Base64 text, in groups of four
            const auto reply = client.Post(
                "/v3.php?&time=x",
                httplib::Params{{"req", SQLStatement::SelectAllFrom("SetSave").Text(id).Text("5").Text(save).Build()}});
            ASSERT_TRUE(reply && reply->status == 200 && reply->body == "result\nOK");
            saved.emplace_back(id, save);
        }
        server.Kill();
    }
    ServerProcess again(database.Address());
    httplib::Client client("127.0.0.1", again.GamePort());
    for (const auto& [id, save] : saved)
        EXPECT_EQ(Ask(client, SQLStatement::SelectAllFrom("GetSave").Text(id).Build()), save);
    httplib::Client time("127.0.0.1", again.TimePort());
    const auto now = time.Get("/timestamp.php");
    ASSERT_TRUE(now && now->status == 200);
    EXPECT_NEAR(std::stoll(now->body), static_cast<long long>(std::time(nullptr)), 5);
}

INSTANTIATE_TEST_SUITE_P(Backends, CrashTest, testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace servertest
