/*
 * Exercises the sign-in of GameCenterManager with scripted Login replies: what is sent, which ids
 * are accepted, and what a failure does to the id already held. KorvaldeAuthenticate queues its
 * request, so each test waits for the queue to empty before it reads PlayerID or Autorized. The id
 * survives from one sign-in to the next, and several tests rely on that by signing in as "old1"
 * first.
 */
#include "game/core/server/GameCenterManager.h"

#include "ServerFixture.h"
#include "engine/platform/Device.h"
#include "game/core/server/DataBaseManager.h"

#include <string>
#include <vector>

namespace {

class GameCenterManagerTest : public servertest::ServerTest {};

TEST_F(GameCenterManagerTest, SignsInWithTheDeviceIdentifier) {
    // The first line of a reply holds the column names and the next the row, with tabs between
    // cells; the id is the first cell of that row.
    server.Once("Login", {.body = "id\nk7Qz90aa"});
    int done = 0;
    GameCenterManager::KorvaldeAuthenticate([&] { ++done; });
    ASSERT_TRUE(UntilQueueEmpty());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(GameCenterManager::PlayerID(), "k7Qz90aa");
    EXPECT_TRUE(GameCenterManager::Autorized());

    const auto calls = server.Calls("Login");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].call.args.size(), 3u);
    EXPECT_EQ(calls[0].Arg(0).Text(), "");
    EXPECT_EQ(calls[0].Arg(1).Text(), engine::Device::UniqueIdentifier());
    EXPECT_EQ(calls[0].Arg(2).Text(), "deviceid");
    // The id is a credential: only its first four characters reach the log.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Korvalde Authenticated as: k7Qz\u2026"));
    EXPECT_FALSE(log.ContainsSubstring("k7Qz90aa"));
}

// An id goes back in every request for the player: one the server could not have handed out is refused, and none of
// it reaches the log (control characters could forge log lines).
TEST_F(GameCenterManagerTest, AnIdOfMoreThan64BytesOrOfOtherThanLettersAndDigitsIsRefused) {
    // The samples cover control characters, bytes that are not valid UTF-8, letters outside ASCII,
    // a line separator, punctuation, and lengths just above and far above 64. The second literal
    // is split because "cdef" are hex digits and would otherwise be read as part of the \x7f
    // escape.
    const std::vector<std::string> refused{
        "\x1b[2Jsecret",
        "a\rb\x7f"
        "cdef",
        "\xc2\x85xyz9",
        "\xff\xfeok12",
        "\u0416\u0416\u2028zz",
        "with space",
        "dash-ed",
        std::string(65, 'a'),
        std::string(90 * 1024, '7'),
    };
    for (const std::string& id : refused) {
        server.Once("Login", {.body = "id\nold1"});
        GameCenterManager::KorvaldeAuthenticate();
        ASSERT_TRUE(UntilQueueEmpty());
        // The sign-in as "old1" logs its own "Authenticated as" line, which has to go before the
        // checks below look for one.
        log.Clear();
        server.Once("Login", {.body = "id\n" + id});
        GameCenterManager::KorvaldeAuthenticate();
        ASSERT_TRUE(UntilQueueEmpty());
        // The refused reply leaves the earlier id in place. Only 16 bytes go into the message,
        // since one sample is 90 KiB long.
        EXPECT_EQ(GameCenterManager::PlayerID(), "old1") << id.substr(0, 16);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                                 "GameCenterManager: the sign-in reply holds no id of at most 64 letters and digits; "
                                 "the player stays signed out"))
            << id.substr(0, 16);
        EXPECT_FALSE(log.ContainsSubstring("Korvalde Authenticated as")) << id.substr(0, 16);
    }
    // The limit is inclusive: 64 characters pass where 65 were refused above.
    const std::string longest(64, 'Z');
    server.Once("Login", {.body = "id\n" + longest});
    GameCenterManager::KorvaldeAuthenticate();
    ASSERT_TRUE(UntilQueueEmpty());
    EXPECT_EQ(GameCenterManager::PlayerID(), longest);
}

TEST_F(GameCenterManagerTest, ReplyOutcomes) {
    struct Case {
        const char* what;
        testsupport::ScriptedResponse reply;
        std::string id;
        bool autorized;
    };
    // Each case starts signed in as "old1", so that "changes nothing" shows.
    const std::vector<Case> cases{
        {"an error code", {.body = "id\nERROR"}, "", false},
        {"an empty first cell", {.body = "id\n\tx"}, "old1", true},
        {"no rows", {.body = "id"}, "old1", true},
        {"an error status", {.status = 503, .body = "id\nnew2"}, "old1", true},
        {"a dropped connection", {.closeWithoutResponse = true}, "old1", true},
        {"a new id", {.body = "id\tname\nnew2\tx"}, "new2", true},
    };
    for (const Case& c : cases) {
        server.Once("Login", {.body = "id\nold1"});
        GameCenterManager::KorvaldeAuthenticate();
        ASSERT_TRUE(UntilQueueEmpty());
        // Without this starting state, the cases that expect "old1" afterwards would prove
        // nothing.
        ASSERT_EQ(GameCenterManager::PlayerID(), "old1");
        server.Once("Login", c.reply);
        int done = 0;
        GameCenterManager::KorvaldeAuthenticate([&] { ++done; });
        ASSERT_TRUE(UntilQueueEmpty()) << c.what;
        // The callback runs exactly once whatever the outcome, so a caller waiting on it is not
        // left hanging after a failure.
        EXPECT_EQ(done, 1) << c.what;
        EXPECT_EQ(GameCenterManager::PlayerID(), c.id) << c.what;
        EXPECT_EQ(GameCenterManager::Autorized(), c.autorized) << c.what;
    }
}

// No passed version check is needed to sign in, but every per-player request needs the id it gives.
TEST_F(GameCenterManagerTest, TheIdOpensPerPlayerRequestsOnceTheVersionPassed) {
    server.On("GetSaveVersion", "version\n5");
    // Starts at -1 so that the 0 below can only come from the callback.
    int64_t version = -1;
    server.Once("Login", {.body = "id\np9"});
    GameCenterManager::KorvaldeAuthenticate();
    ASSERT_TRUE(UntilQueueEmpty());
    DataBaseManager::GetSaveVersion([&](int64_t v) { version = v; });
    // The queue is not awaited here: before the version check has passed, the callback gets 0
    // within the call itself.
    EXPECT_EQ(version, 0);
    server.Once("GetLockVersion", {.body = "version\n1.0.0"});
    // The version check consumes the GetLockVersion reply, after which the same GetSaveVersion
    // call reaches the server and returns its 5.
    DataBaseManager::InitDataBase({});
    ASSERT_TRUE(UntilQueueEmpty());
    DataBaseManager::GetSaveVersion([&](int64_t v) { version = v; });
    ASSERT_TRUE(UntilQueueEmpty());
    EXPECT_EQ(version, 5);
}

}  // namespace
