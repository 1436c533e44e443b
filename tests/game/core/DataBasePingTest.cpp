/*
 * Runs the DataBasePing component against a scripted server and a clock that the tests set by
 * hand. A test scripts the reply to GetVersion, wakes the component or calls SendCommand, and
 * waits for the request queue to empty. It then reads the static online and verified state, the
 * values that OnCheck delivered and the number of GetVersion calls. Sign-in, the match flag, the
 * time scale and the stored stamp are the inputs that vary.
 */
#include "game/core/server/DataBasePing.h"

#include "ServerFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "engine/text/DateTime.h"
#include "game/battle/match/GameController.h"
#include "game/core/server/GameCenterManager.h"
#include "game/core/store/SavePrefs.h"

#include <string>
#include <vector>

namespace {

using engine::text::DateTime;
using engine::text::DateTimeKind;

class DataBasePingTest : public servertest::ServerTest {
protected:
    DataBasePingTest() {
        // The source reads the fixture's clock at every call, so assigning to it in a test moves
        // the time at once; otherwise it stands still, even while the engine runs.
        DateTime::SetUtcNowSource([this] { return now.Ticks(); });
        DataBasePing::OnCheck.AddListener([this](bool online) { checks.push_back(online); });
    }
    DataBasePing* Wake() { return engine::Node::Create("Ping")->AddComponent<DataBasePing>(); }
    size_t Pings() const { return server.Calls("GetVersion").size(); }
    // The stamp is stored under the hash of its key, so a lookup with the plain key would not find
    // it.
    std::string StoredStamp() const {
        return engine::Prefs::Get().GetString(Korvalde::SavePrefs::SHA1(DataBasePing::LastVerificationDateKey));
    }

    DateTime now{2026, 3, 1, 12, 0, 0, DateTimeKind::Utc};
    // Holds one entry per raise of OnCheck, so comparing it with a one-element vector proves both
    // the value and that there was a single raise.
    std::vector<bool> checks;
};

TEST_F(DataBasePingTest, WithoutSignInOnePingOnWakeAndNeverOnline) {
    server.On("GetVersion", "version\n1.2.2");
    Wake();
    ASSERT_TRUE(UntilQueueEmpty());
    ASSERT_EQ(Pings(), 1u);
    EXPECT_EQ(server.Calls("GetVersion")[0].call.form, tbserver::SqlCall::Form::SelectValue);
    EXPECT_EQ(checks, std::vector<bool>{false});
    EXPECT_FALSE(DataBasePing::IsOnline());
    // 35 seconds would hold three ten-second waits, so an unchanged count shows that no repeat is
    // scheduled without a sign-in.
    Rt().RunFor(35.0f);
    EXPECT_EQ(Pings(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "SQL command send"));
    EXPECT_NE(log.Lines().back().text.find("title: ping"), std::string::npos);
}

// A good ping stores the clock's ticks, and a day of clock time after it the player still counts as verified.
TEST_F(DataBasePingTest, TheLastGoodPingVerifiesTheUserForADay) {
    EXPECT_FALSE(DataBasePing::IsVerifiedUser());
    server.On("GetVersion", "version\n1.2.2");
    Wake();
    ASSERT_TRUE(UntilQueueEmpty());
    EXPECT_EQ(StoredStamp(), std::to_string(now.Ticks()));
    EXPECT_FALSE(DataBasePing::IsOnline());
    // One second short of 24 hours still verifies, and the second added next makes it exactly 24
    // hours, which no longer does.
    now = now.AddDays(1).AddSeconds(-1);
    EXPECT_TRUE(DataBasePing::IsVerifiedUser());
    now = now.AddSeconds(1);
    EXPECT_FALSE(DataBasePing::IsVerifiedUser());
    // A stamp later than the clock counts as less than a day.
    now = now.AddDays(-30);
    EXPECT_TRUE(DataBasePing::CheckVerified());
    // A stamp that is not a number counts as unverified instead of failing the check.
    engine::Prefs::Get().SetString(Korvalde::SavePrefs::SHA1(DataBasePing::LastVerificationDateKey), "soon");
    EXPECT_FALSE(DataBasePing::CheckVerified());
}

TEST_F(DataBasePingTest, SignedInPingsEveryTenSecondsOfGameTimeOutsideMatches) {
    SignIn();
    server.On("GetVersion", "version\n1.2.2");
    // Taken before the component wakes, because the ten seconds count from there and not from the
    // moment the queue is empty.
    const double woke = engine::Time::GameTimeAsDouble();
    Wake();
    ASSERT_TRUE(UntilQueueEmpty());
    EXPECT_TRUE(DataBasePing::IsOnline());
    EXPECT_EQ(checks, std::vector<bool>{true});
    // Subtracts the game time already spent waiting for the reply: if that took 0.3 s, this runs
    // 9.6 s. The 0.2 s that follow then cross the ten-second mark.
    Rt().RunFor(static_cast<float>(woke + 9.9 - engine::Time::GameTimeAsDouble()));
    EXPECT_EQ(Pings(), 1u);
    Rt().RunFor(0.2f);
    ASSERT_TRUE(UntilQueueEmpty());
    EXPECT_EQ(Pings(), 2u);

    // The flag is static and outlives the test, so it has to be set back to false below.
    GameController::isGame = true;
    Rt().RunFor(20.0f);
    ASSERT_TRUE(UntilQueueEmpty());
    EXPECT_EQ(Pings(), 2u);
    GameController::isGame = false;
    // The wait stands still while game time does.
    engine::Time::SetTimeScale(0.0f);
    Rt().RunForReal(30.0f);
    EXPECT_EQ(Pings(), 2u);
    engine::Time::SetTimeScale(1.0f);
    Rt().RunFor(10.0f);
    ASSERT_TRUE(UntilQueueEmpty());
    EXPECT_EQ(Pings(), 3u);

    DataBasePing::ForceCheck();
    ASSERT_TRUE(UntilQueueEmpty());
    EXPECT_EQ(Pings(), 4u);
}

TEST_F(DataBasePingTest, ReplyOutcomes) {
    SignIn();
    struct Case {
        const char* what;
        testsupport::ScriptedResponse reply;
        bool online;
    };
    const std::vector<Case> cases{
        {"a version", {.body = "version\n1.2.2"}, true},
        {"no rows", {.body = "version"}, false},
        {"empty first cells only", {.body = "version\n\t1"}, true},
        {"an unreadable version", {.body = "version\nlatest"}, false},
        {"an error status", {.status = 500, .body = "version\n1.2.2"}, false},
        {"a dropped connection", {.closeWithoutResponse = true}, false},
    };
    // The ping sent on waking has no scripted reply; it is drained here so that it cannot take the
    // reply meant for the first case.
    auto* ping = Wake();
    ASSERT_TRUE(UntilQueueEmpty());
    for (const Case& c : cases) {
        checks.clear();
        server.Once("GetVersion", c.reply);
        ping->SendCommand();
        ASSERT_TRUE(UntilQueueEmpty()) << c.what;
        EXPECT_EQ(checks, std::vector<bool>{c.online}) << c.what;
        EXPECT_EQ(DataBasePing::IsOnline(), c.online) << c.what;
    }
    // Exactly one of the pings in this test logs the line, so the other failures stay offline
    // without it.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "SQL Check Version error"), 1u);
}

TEST_F(DataBasePingTest, ANewerVersionStaysFlaggedForTheRun) {
    engine::Application::SetVersion("1.0.9");
    auto* ping = Wake();
    // The running version is 1.0.9. Only the second reply lists something newer, 1.1.0 in its
    // second row, and the older 1.0.0 in the last reply must not take the flag back.
    for (const char* listed : {"version\n1.0.9", "version\n1.0.0\n(1.1.0)", "version\n1.0.0"}) {
        server.Once("GetVersion", {.body = listed});
        ping->SendCommand();
        ASSERT_TRUE(UntilQueueEmpty());
    }
    EXPECT_TRUE(DataBasePing::NewVersionAvaible());
}

TEST_F(DataBasePingTest, TheSignedInStateIsCopiedWhenTheStartUpAsks) {
    Wake();  // the server does not know GetVersion: the ping fails
    ASSERT_TRUE(UntilQueueEmpty());
    SignIn();
    EXPECT_FALSE(DataBasePing::IsOnline());
    // Signing in alone leaves the online state as the failed ping set it; this call copies the
    // signed-in state over it without a new ping being awaited.
    DataBasePing::GameCenterAutorized();
    EXPECT_TRUE(DataBasePing::IsOnline());
}

}  // namespace
