/*
 * Checks the queue that sends SQL statements to the game server over HTTP, and how replies turn
 * into columns and rows. Tests hand commands to DataBaseManager::ExecuteSQLCommand, a loopback
 * server answers the function "Echo", and UntilQueueEmpty waits for the queue to drain before
 * anything is compared. The evidence is what the callbacks received, what the server saw and what
 * the log says. Whatever happens to one request, the next must still leave. The split and time-out
 * rounding tests need no server.
 */
#include "game/core/server/SQLCommand.h"

#include "ServerFixture.h"
#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/HttpRequest.h"
#include "engine/text/DateTime.h"
#include "game/core/server/DataBaseManager.h"
#include "game/core/common/EmptyBehaviour.h"
#include "game/core/server/SQLCommandGetValues.h"
#include "game/core/server/SQLCommandSendOnly.h"
#include "game/core/server/SQLStatement.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Columns = SQLCommand::Columns;
using Rows = SQLCommand::Rows;

// The server sends this text back as its reply, so a callback can tell which request its rows
// belong to.
std::string Echo(const std::string& text) {
    return SQLStatement::SelectAllFrom("Echo").Text(text).Build();
}

// What a completion callback received.
struct Received {
    int calls = 0;
    Columns columns;
    Rows rows;
    SQLCommand::ReadOver Callback() {
        // The callback holds a pointer to this object, so a Received must stay in place until the
        // queue has drained.
        return [this](const Columns& c, const Rows& r) {
            ++calls;
            columns = c;
            rows = r;
        };
    }
};

class SQLCommandTest : public servertest::ServerTest {
protected:
    SQLCommandTest() {
        // The standing answer: a header line and one row with the text as it came. It is not
        // escaped, so a test that reads rows needs texts without tabs or line feeds.
        server.On("Echo", [](const testsupport::GameServerCall& call) {
            return testsupport::ScriptedResponse{.body = "value\n" + call.Arg(0).Text()};
        });
    }
    // The first log line that starts with `prefix`, or "".
    std::string LineStartingWith(std::string_view prefix) const {
        for (const auto& line : log.Lines())
            if (line.text.starts_with(prefix)) return line.text;
        return "";
    }
    // Tests expect 0 one frame after the queue has drained: a finished request must not leave its
    // EmptyBehaviour behind.
    static size_t Hosts() { return engine::FindObjectsOfType<EmptyBehaviour>(true).size(); }
};

TEST(SQLCommandSplitTest, SplitsAtLineFeedsAndTabs) {
    using Cells = std::vector<std::string>;
    struct Case {
        std::string body;
        Cells columns;
        // No value means the body had no line feed after the header. An empty list means it had
        // one, but no row followed.
        std::optional<std::vector<Cells>> rows;
    };
    // Empty lines are skipped, but a line holding just a tab is a row of two empty cells. A
    // carriage return stays in its cell, and rows may be shorter or longer than the header.
    const std::vector<Case> cases{
        {"", {""}, std::nullopt},
        {"id\tname", {"id", "name"}, std::nullopt},
        {"id\tname\n", {"id", "name"}, std::vector<Cells>{}},
        {"id\n\n7", {"id"}, std::vector<Cells>{{"7"}}},
        {"id\r\n7\r\n", {"id\r"}, std::vector<Cells>{{"7\r"}}},
        {"a\tb\tc\n1\n1\t2\t3\t4\n\t", {"a", "b", "c"}, std::vector<Cells>{{"1"}, {"1", "2", "3", "4"}, {"", ""}}},
    };
    for (const Case& c : cases) {
        Columns columns;
        Rows rows;
        SQLCommandGetValues::Split(c.body, columns, rows);
        // Columns are set even for an empty body, as one blank name. The assert ends the test
        // before the next line would dereference missing columns.
        ASSERT_TRUE(columns) << c.body;
        EXPECT_EQ(*columns, c.columns) << c.body;
        EXPECT_EQ(rows, c.rows) << c.body;
    }
}

TEST(SQLCommandSplitTest, TimeOutRisesToTheNextWholeSecond) {
    // Rounds up, not to the nearest: 2.1 gives 3 and 1.0001 gives 2, while whole values stay as
    // they are.
    const std::vector<std::pair<float, int>> cases{{2.0f, 2}, {2.1f, 3}, {10.0f, 10}, {0.5f, 1}, {1.0001f, 2}};
    for (auto [seconds, whole] : cases)
        EXPECT_EQ(SQLCommand::WholeSecondsTimeOut(seconds), whole) << seconds;
}

TEST_F(SQLCommandTest, OneRequestAtATimeInHandInOrder) {
    std::vector<std::string> events;
    auto make = [&](const std::string& tag, std::function<void()> then = {}) {
        // The tag and the follow-up are captured by copy, because the callback runs long after
        // make has returned.
        return std::make_shared<SQLCommandGetValues>(Echo(tag), [&, tag, then](const Columns&, const Rows& rows) {
            // The server count at callback time shows that the next request left only after this callback.
            events.push_back(tag + (rows ? rows->at(0).at(0) : "-") + std::to_string(server.Calls().size()));
            if (then) then();
        });
    };
    // The first callback hands in a request while it is still current: it waits behind those queued earlier.
    DataBaseManager::ExecuteSQLCommand(make("A", [&] { DataBaseManager::ExecuteSQLCommand(make("D")); }));
    DataBaseManager::ExecuteSQLCommand(make("B"));
    DataBaseManager::ExecuteSQLCommand(make("C"));
    // "A" found the queue idle and is already on its way, so only "B" and "C" are waiting.
    EXPECT_EQ(DataBaseManager::QueuedCount(), 2u);
    ASSERT_TRUE(UntilQueueEmpty());

    // Each entry is the tag, the echoed text and the number of requests the server had seen: "BB2"
    // means that C had not left when B's callback ran.
    EXPECT_EQ(events, (std::vector<std::string>{"AA1", "BB2", "CC3", "DD4"}));
    std::vector<std::string> order;
    for (const auto& call : server.Calls())
        order.push_back(call.Arg(0).Text());
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "D"}));
    // B, C and D had to wait, A did not. The texts are matched as whole lines, or "SQL command
    // send over" would also count as "SQL command send".
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "SQL command added to queue"), 3u);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "SQL command send"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "SQL command send over"), 1u);
    // Request objects may need one more frame to disappear after the queue is empty.
    Frames(1);
    EXPECT_EQ(Hosts(), 0u);
}

TEST_F(SQLCommandTest, StatementsReachTheServerUnchangedByGetAndPost) {
    // These characters mean something in a URL, a form body or an SQL literal, and one text
    // imitates the request's own parameters. A missing encoding step would cut or change at least
    // one of them.
    const std::vector<std::string> texts{
        "it's",  "a & b # c + d % e", "two\nlines\r\n",
        "100%+", "?req=x&time=y",     "\u0421\u0442\u0430\u043b\u044c\u043d\u043e\u0439 \u0451\u0436"};
    for (bool post : {false, true}) {
        for (const std::string& text : texts)
            DataBaseManager::ExecuteSQLCommand(std::make_shared<SQLCommandSendOnly>(Echo(text), nullptr, post));
    }
    ASSERT_TRUE(UntilQueueEmpty());
    const auto calls = server.Calls("Echo");
    // Six texts sent twice make 12 calls: 0 to 5 by GET, 6 to 11 by POST, and the index modulo 6
    // finds the text again.
    ASSERT_EQ(calls.size(), 2 * texts.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].method, i < texts.size() ? "GET" : "POST");
        EXPECT_EQ(calls[i].Arg(0).Text(), texts[i % texts.size()]);
    }
    // The POST query carries only the clock, after a leading "&".
    const auto requests = server.Loopback().Requests();
    EXPECT_TRUE(requests.front().rawQuery.starts_with("req=")) << requests.front().rawQuery;
    EXPECT_TRUE(requests.back().rawQuery.starts_with("&time=")) << requests.back().rawQuery;
}

TEST_F(SQLCommandTest, TheTimeParameterIsTheDeviceUtcClockBeforeTheGameClockRuns) {
    // A fixed clock makes the time parameter a known value.
    engine::text::DateTime::SetUtcNowSource(
        [] { return engine::text::DateTime(2026, 12, 27, 11, 22, 47, engine::text::DateTimeKind::Utc).Ticks(); });
    DataBaseManager::ExecuteSQLCommand(std::make_shared<SQLCommandSendOnly>(Echo("t")));
    ASSERT_TRUE(UntilQueueEmpty());
    ASSERT_EQ(server.Calls().size(), 1u);
    EXPECT_EQ(server.Calls()[0].time, "2026-12-27 11:22:47Z");
    // The same moment as it stands in the query, with the space as %20 and each colon as %3A. The
    // server call above holds the decoded form.
    EXPECT_EQ(DataBaseManager::GetSecurityPrefix("ignored"), "&time=2026-12-27%2011%3A22%3A47Z");
}

// A network error and an error status both end as "no reply": an error page read as rows would pass for an answer.
TEST_F(SQLCommandTest, FailuresGiveNoColumnsAndNoRowsAndTheQueueMovesOn) {
    struct Case {
        testsupport::ScriptedResponse response;
        std::string logPrefix;
    };
    // The body of the 500 reply would split into one column and one row, so it shows that the
    // status is judged before the body is read. A closed connection has no status, so only the
    // common prefix is expected there.
    const std::vector<Case> cases{
        {{.status = 500, .body = "id\n1"}, "SQL ERROR: 500, title: t"},
        {{.status = 404, .body = "not here"}, "SQL ERROR: 404, title: t"},
        {{.closeWithoutResponse = true}, "SQL ERROR: "},
    };
    for (const Case& c : cases) {
        log.Clear();
        // The scripted failure serves one "Echo" call only. The second request gets the standing
        // answer again.
        server.Once("Echo", c.response);
        Received failed, next;
        DataBaseManager::ExecuteSQLCommand(
            std::make_shared<SQLCommandGetValues>(Echo("x"), failed.Callback(), false, 2.0f, "t"));
        DataBaseManager::ExecuteSQLCommand(std::make_shared<SQLCommandGetValues>(Echo("y"), next.Callback()));
        ASSERT_TRUE(UntilQueueEmpty());
        // A failed request still calls back, exactly once, and the missing columns and rows are
        // how the caller learns of the failure.
        EXPECT_EQ(failed.calls, 1) << c.logPrefix;
        EXPECT_FALSE(failed.columns) << c.logPrefix;
        EXPECT_FALSE(failed.rows) << c.logPrefix;
        EXPECT_NE(LineStartingWith(c.logPrefix), "") << c.logPrefix;
        EXPECT_TRUE(LineStartingWith("SQL ERROR: ").ends_with(", title: t")) << LineStartingWith("SQL ERROR: ");
        ASSERT_EQ(next.calls, 1);
        EXPECT_EQ(next.rows, (std::vector<std::vector<std::string>>{{"y"}}));
        Frames(1);
        EXPECT_EQ(Hosts(), 0u);
    }
}

TEST_F(SQLCommandTest, TheTitleEndsEveryLogLineOfItsRequest) {
    DataBaseManager::ExecuteSQLCommand(std::make_shared<SQLCommandSendOnly>(Echo("a"), nullptr, false, 2.0f, "ping"));
    DataBaseManager::ExecuteSQLCommand(std::make_shared<SQLCommandSendOnly>(Echo("b")));
    ASSERT_TRUE(UntilQueueEmpty());
    std::vector<std::string> completed;
    for (const auto& line : log.Lines())
        if (line.text.starts_with("sqlCommand completed in ")) completed.push_back(line.text);
    ASSERT_EQ(completed.size(), 2u);
    EXPECT_TRUE(completed[0].ends_with("ms, title: ping")) << completed[0];
    EXPECT_TRUE(completed[1].ends_with("ms")) << completed[1];
    // The text before the number has 24 characters and "ms" has 2, so taking 26 off the length
    // leaves just the digits.
    const std::string ms = completed[1].substr(24, completed[1].size() - 26);
    EXPECT_EQ(ms.find_first_not_of("0123456789"), std::string::npos) << completed[1];
}

// A request whose reading throws skips its callback, tells whoever must go on, and leaves the queue moving.
TEST_F(SQLCommandTest, AnExceptionWhileReadingSkipsTheCallbackAndTheQueueMovesOn) {
    struct Unreadable : SQLCommandGetValues {
        using SQLCommandGetValues::SQLCommandGetValues;
        // Throws where the reply would be read, before the callback can be reached.
        void RequestHandle(const engine::io::HttpResult&) override { throw std::runtime_error("unreadable"); }
    };
    Received skipped, throwing, next;
    int abandoned = 0;
    auto unreadable = std::make_shared<Unreadable>(Echo("x"), skipped.Callback(), false, 2.0f, "t");
    // The only sign the owner gets that the callback will not come. Code that waits for the reply
    // has to continue from here.
    unreadable->OnAbandoned = [&] { ++abandoned; };
    DataBaseManager::ExecuteSQLCommand(unreadable);
    // A callback that throws has been reached: no abandon call for it.
    auto cutShort = std::make_shared<SQLCommandGetValues>(Echo("y"), [&](const Columns&, const Rows&) {
        ++throwing.calls;
        throw std::runtime_error("callback failed");
    });
    cutShort->OnAbandoned = [&] { ++abandoned; };
    DataBaseManager::ExecuteSQLCommand(cutShort);
    DataBaseManager::ExecuteSQLCommand(std::make_shared<SQLCommandGetValues>(Echo("z"), next.Callback()));
    ASSERT_TRUE(UntilQueueEmpty());

    EXPECT_EQ(skipped.calls, 0);
    EXPECT_EQ(throwing.calls, 1);
    // Only the first request counts. The second one's callback had already started when it threw.
    EXPECT_EQ(abandoned, 1);
    EXPECT_EQ(next.calls, 1);
    // Both requests log the same error, and only the first has a title. Whole-line matching keeps
    // the two counts apart at one each.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "SQLCommand.GetRequest handle ERROR, title: t"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "SQLCommand.GetRequest handle ERROR"), 1u);
    Frames(1);
    EXPECT_EQ(Hosts(), 0u);
}

TEST_F(SQLCommandTest, ARequestGoesOnAcrossASceneLoad) {
    Rt().Scenes().RegisterScene("Other", [](engine::Scene& s) { s.CreateNode("x"); });
    // The delay holds the reply back, so the scene change below is asked for while the request is
    // still open.
    server.Once("Echo", {.body = "value\nlate", .delay = 100ms});
    Received got;
    DataBaseManager::ExecuteSQLCommand(std::make_shared<SQLCommandGetValues>(Echo("x"), got.Callback()));
    engine::SceneManager::LoadScene("Other");
    ASSERT_TRUE(UntilQueueEmpty());
    EXPECT_EQ(got.rows, (std::vector<std::vector<std::string>>{{"late"}}));
}

// Real time is unavoidable here: the server answers after 1.5 s, between the whole-second time-outs of 1 and 2.
TEST_F(SQLCommandTest, TheTimeOutIsRaisedToWholeSecondsOnTheWire) {
    // Replaces the standing answer for both requests with one that takes 1.5 s.
    server.On("Echo", [](const testsupport::GameServerCall&) {
        return testsupport::ScriptedResponse{.body = "value\nslow", .delay = 1500ms};
    });
    Received exact, raised;
    // 1.0 stays at 1 s and gives up before the reply comes. 1.01 is raised to 2 s and still
    // receives it.
    DataBaseManager::ExecuteSQLCommand(std::make_shared<SQLCommandGetValues>(Echo("a"), exact.Callback(), false, 1.0f));
    DataBaseManager::ExecuteSQLCommand(
        std::make_shared<SQLCommandGetValues>(Echo("b"), raised.Callback(), false, 1.01f));
    ASSERT_TRUE(UntilQueueEmpty());
    EXPECT_FALSE(exact.rows);
    EXPECT_EQ(raised.rows, (std::vector<std::vector<std::string>>{{"slow"}}));
}

}  // namespace
