/*
 * Tests the game clock, which starts from a stored time or the device clock, advances in whole
 * seconds of real time, and jumps forward when the time server gives a later time. The fixture
 * supplies both outside sources: a settable device clock and a scripted server whose handler runs
 * on other threads. A typical test writes stored entries, calls Init(), then drives frames and
 * compares Time(), the stored entries and the number of requests. Entries must be in place before
 * Init(), and a change of answer before the request it is meant for.
 */
#include "game/core/server/SynchronizedTime.h"

#include "ServerFixture.h"
#include "engine/core/Time.h"
#include "engine/text/DateTime.h"
#include "game/core/server/DataBaseManager.h"
#include "game/core/server/SQLCommandSendOnly.h"
#include "game/core/server/SQLStatement.h"
#include "game/core/store/SavePrefs.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::text::DateTime;
using engine::text::DateTimeKind;
using engine::text::TimeSpan;
using Korvalde::SavePrefs;

class SynchronizedTimeTest : public servertest::ServerTest {
protected:
    SynchronizedTimeTest() {
        // Reads the member at each call, so assigning to device moves the clock at once; it does
        // not advance by itself.
        DateTime::SetUtcNowSource([this] { return device.Ticks(); });
        // The handler holds its own shared pointer and takes the lock, as it runs on the server's
        // threads while the test may be replacing the answer.
        server.OnTime([answer = answer] {
            std::lock_guard lock(answer->mutex);
            return answer->response;
        });
    }
    // What the time server answers from now on (its handler runs on the server's threads).
    void Answer(testsupport::ScriptedResponse response) {
        std::lock_guard lock(answer->mutex);
        answer->response = std::move(response);
    }
    void AnswerUnix(const DateTime& t) { Answer({.body = std::to_string(t.ToUnixSeconds())}); }
    // Frames of a millisecond, so that waiting for a request uses up hardly any of the five
    // seconds between retries.
    bool UntilAsked(size_t count) {
        return FramesUntil([&] { return server.TimeRequestCount() >= count; }, 0.001f);
    }
    // Enough short frames for the asks so far to be answered and read.
    void Settle() {
        // At least 80 ms of wall time for the server's threads, but only 0.04 s of game time, too
        // little to set off a retry.
        for (int i = 0; i < 40; ++i) {
            Rt().Tick(0.001f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // The fallback of -1 makes a missing entry differ from a stored 0.
    static int64_t Stored(const char* key) { return SavePrefs::Get<int64_t>(key, -1, true); }
    static double Seconds(const TimeSpan& span) { return span.TotalSeconds(); }

    struct Shared {
        std::mutex mutex;
        // Until a test says otherwise the server answers 404, so the clock runs without being
        // synchronised.
        testsupport::ScriptedResponse response{.status = 404};
    };
    std::shared_ptr<Shared> answer = std::make_shared<Shared>();
    DateTime device{2026, 3, 1, 12, 0, 0, DateTimeKind::Utc};
};

TEST_F(SynchronizedTimeTest, AFirstRunStartsFromTheDeviceClockAndIsStoredEveryThreeSeconds) {
    SynchronizedTime::Init();
    ASSERT_TRUE(SynchronizedTime::Initialized());
    EXPECT_EQ(SynchronizedTime::Time(), device);
    EXPECT_EQ(SynchronizedTime::Time().Kind(), DateTimeKind::Utc);
    EXPECT_FALSE(SavePrefs::HasKey(SynchronizedTime::LastSynchroTimeKey, true));
    Rt().RunFor(2.9f);
    EXPECT_FALSE(SavePrefs::HasKey(SynchronizedTime::LastSynchroTimeKey, true));
    // 2.9 s is just short of the three-second save and 3.1 s just past it. The stamp is in whole
    // seconds of the run, hence 3.
    Rt().RunFor(0.2f);
    EXPECT_EQ(Stored(SynchronizedTime::LastSynchroTimeKey), SynchronizedTime::Time().Ticks());
    EXPECT_EQ(Stored(SynchronizedTime::LastTimerTimeKey), 3);
    EXPECT_EQ(SavePrefs::GetInt(SynchronizedTime::PlayedDaysKey, -1, true), 0);
    EXPECT_EQ(Stored(SynchronizedTime::LastDayUpdateKey), device.AddDays(1).Ticks());
    // Stored values are encrypted entries.
    EXPECT_FALSE(SavePrefs::HasKey(SynchronizedTime::LastSynchroTimeKey, false));
    SynchronizedTime::Init();  // a second call changes nothing
    EXPECT_EQ(Stored(SynchronizedTime::LastTimerTimeKey), 3);
}

TEST_F(SynchronizedTimeTest, AdvancesWithRealTimeInWholeSecondsWhateverTheDeviceClockDoes) {
    SynchronizedTime::Init();
    const DateTime start = SynchronizedTime::Time();
    engine::Time::SetTimeScale(0.0f);
    // The device jump of three days must not show, and the half second is cut off: 120.5 s gives
    // 120.
    Rt().RunForReal(120.5f, 0.25f);
    device = device.AddDays(3);
    EXPECT_DOUBLE_EQ(Seconds(SynchronizedTime::Time() - start), 120.0);
}

TEST_F(SynchronizedTimeTest, AfterARestartTheClockStandsStillUntilTheRunPassesTheStoredStamp) {
    const DateTime stored(2025, 7, 4, 8, 30, 0, DateTimeKind::Utc);
    SavePrefs::Set<int64_t>(SynchronizedTime::LastSynchroTimeKey, stored.Ticks(), true);
    // The stamp is the run time at which the clock was stored. The clock adds only what the new
    // run has beyond it: nothing at 9.5 s, and at 12.5 s the 12 whole seconds less 10, so 2.
    SavePrefs::Set<int64_t>(SynchronizedTime::LastTimerTimeKey, 10, true);
    SynchronizedTime::Init();
    EXPECT_EQ(SynchronizedTime::Time(), stored);
    Rt().RunForReal(9.5f, 0.25f);
    EXPECT_EQ(SynchronizedTime::Time(), stored);
    Rt().RunForReal(3.0f, 0.25f);
    EXPECT_DOUBLE_EQ(Seconds(SynchronizedTime::Time() - stored), 2.0);

    // Requests carry the game clock once it runs.
    DataBaseManager::ExecuteSQLCommand(std::make_shared<SQLCommandSendOnly>(SQLStatement::SelectValue("f").Build()));
    ASSERT_TRUE(UntilQueueEmpty());
    ASSERT_EQ(server.Calls("f").size(), 1u);
    // The clock is already 2 s past the stored time, and sending takes some more, so a margin is
    // allowed instead of an exact match.
    EXPECT_LT(std::abs(Seconds(DateTime::Parse(server.Calls("f")[0].time) - stored)), 4.0);
}

TEST_F(SynchronizedTimeTest, MovesForwardToALaterAnswerAndNeverBack) {
    // An hour behind the device: the answer is valid but earlier, so the clock keeps its own time
    // and does not count as synchronised.
    AnswerUnix(device.AddSeconds(-3600));
    SynchronizedTime::Init();
    ASSERT_TRUE(UntilAsked(1));
    Settle();
    EXPECT_FALSE(SynchronizedTime::Synchronized());
    EXPECT_LT(Seconds(SynchronizedTime::Time() - device), 5.0);
    // An answer was read, so the routine has ended: no retry follows.
    Rt().RunFor(12.0f);
    // Twelve seconds would hold two retries at five-second intervals; the count staying at 1 shows
    // that an earlier time still counts as an answer.
    EXPECT_EQ(server.TimeRequestCount(), 1u);

    // Nothing runs now, so a focus regain asks again; a later answer is adopted.
    AnswerUnix(device.AddSeconds(3600));
    Rt().SetFocused(false);
    Rt().SetFocused(true);
    ASSERT_TRUE(UntilAsked(2));
    ASSERT_TRUE(FramesUntil([] { return SynchronizedTime::Synchronized(); }, 0.001f));
    const double afterAdoption = Seconds(SynchronizedTime::Time() - device.AddSeconds(3600));
    // Never below the adopted time, and up to a second above it, since frames go on running while
    // the answer is read.
    EXPECT_GE(afterAdoption, 0.0);
    EXPECT_LE(afterAdoption, 1.0);
    Rt().RunForReal(2.0f);
    const double later = Seconds(SynchronizedTime::Time() - device.AddSeconds(3600));
    EXPECT_GE(later, 2.0);
    EXPECT_LE(later, 3.0);

    // Once synchronised, a regain still asks once, but the answer is not read.
    AnswerUnix(device.AddDays(2));
    Rt().SetPaused(true);
    Rt().SetPaused(false);
    ASSERT_TRUE(UntilAsked(3));
    Settle();
    // Reading the answer would have put the clock two days ahead of the device; staying within 4 s
    // of the earlier adoption shows it was ignored.
    EXPECT_LE(Seconds(SynchronizedTime::Time() - device.AddSeconds(3600)), 4.0);
    EXPECT_EQ(server.TimeRequestCount(), 3u);
}

TEST_F(SynchronizedTimeTest, UnusableAnswersAreAskedAgainEveryFiveSecondsOfGameTime) {
    // Zero, negative, non-numeric and empty bodies, a usable time under an error status, a number
    // too large, and a dropped connection. The error status case would move the clock by a day if
    // only the body were looked at.
    const std::vector<testsupport::ScriptedResponse> unusable{
        {.body = "0"},
        {.body = "-5"},
        {.body = "soon"},
        {.body = ""},
        {.status = 500, .body = std::to_string(device.AddDays(1).ToUnixSeconds())},
        {.body = "99999999999999"},
        {.closeWithoutResponse = true},
    };
    Answer(unusable[0]);
    SynchronizedTime::Init();
    for (size_t i = 0; i < unusable.size(); ++i) {
        ASSERT_TRUE(UntilAsked(i + 1)) << i;
        Settle();
        // Only the retry asks; focus changes start no second routine meanwhile.
        Rt().SetFocused(false);
        Rt().SetFocused(true);
        // Stops half a second short of the retry, so that any extra request up to here must come
        // from the focus change.
        Rt().RunFor(4.5f);
        Settle();
        EXPECT_EQ(server.TimeRequestCount(), i + 1) << i;
        // Replaced before the retry fires, so each request meets the next answer in the list.
        if (i + 1 < unusable.size()) Answer(unusable[i + 1]);
        // In short frames, so that the next wait begins right after the retry's answer.
        ASSERT_TRUE(UntilAsked(i + 2)) << i;
    }
    EXPECT_FALSE(SynchronizedTime::Synchronized());
    // Seven waits of five seconds come to about 35 s, so the clock has only run on and taken none
    // of the answers.
    EXPECT_LT(Seconds(SynchronizedTime::Time() - device), 60.0);
    // With game time standing still, so does the retry.
    Settle();
    engine::Time::SetTimeScale(0.0f);
    // Thirty real seconds would hold six retries, but the wait counts game time, which stands
    // still.
    Rt().RunForReal(30.0f);
    Settle();
    EXPECT_EQ(server.TimeRequestCount(), unusable.size() + 1);
}

TEST_F(SynchronizedTimeTest, PauseFocusLossAndQuitSave) {
    for (int event = 0; event < 3; ++event) {
        SynchronizedTime::ResetForTests();
        // The store starts afresh with each event, so the time found afterwards can only have been
        // saved by that event.
        SavePrefs::StartForTests();
        SynchronizedTime::Init();
        EXPECT_FALSE(SavePrefs::HasKey(SynchronizedTime::LastSynchroTimeKey, true));
        if (event == 0) Rt().SetPaused(true);
        if (event == 1) Rt().SetFocused(false);
        if (event == 2) Rt().Quit();
        EXPECT_EQ(Stored(SynchronizedTime::LastSynchroTimeKey), device.Ticks()) << event;
        // Undoes whichever event was raised, so that pausing or losing focus is a real change in
        // the next round.
        Rt().SetPaused(false);
        Rt().SetFocused(true);
    }
}

TEST_F(SynchronizedTimeTest, DaysPlayedCatchUpWithTheClock) {
    const DateTime stored(2025, 7, 4, 8, 30, 0, DateTimeKind::Utc);
    SavePrefs::Set<int64_t>(SynchronizedTime::LastSynchroTimeKey, stored.Ticks(), true);
    SavePrefs::Set<int64_t>(SynchronizedTime::LastTimerTimeKey, 0, true);
    SavePrefs::SetInt(SynchronizedTime::PlayedDaysKey, 2, true);
    // Three days and one hour before the stored clock. Day changes fall there and 2 d 1 h, 1 d 1 h
    // and 1 h before it: four passed, so 2 days played become 6 and the next is 23 hours away.
    const DateTime boundary = stored - TimeSpan(3, 1, 0, 0);
    SavePrefs::Set<int64_t>(SynchronizedTime::LastDayUpdateKey, boundary.Ticks(), true);
    SynchronizedTime::Init();
    EXPECT_EQ(SynchronizedTime::DaysPlayed(), 6);
    EXPECT_EQ(SynchronizedTime::TimeToDayUpdate(), TimeSpan(0, 23, 0, 0));
    SynchronizedTime::Save();
    // The boundary moves by whole days and keeps its hour; restarting it from the present time
    // would shift each later day change.
    EXPECT_EQ(Stored(SynchronizedTime::LastDayUpdateKey), boundary.AddDays(4).Ticks());
}

TEST_F(SynchronizedTimeTest, AStoredClockNearTheCalendarsEndIsClampedAndNeverOverflows) {
    const DateTime latest(SynchronizedTime::LatestTicks, DateTimeKind::Utc);
    EXPECT_EQ(latest, DateTime(2200, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(DateTime(SynchronizedTime::EarliestTicks), DateTime(2000, 1, 1));
    struct Case {
        const char* what;
        int64_t clock, stamp, dayUpdate;
        int64_t expected;
    };
    // One second before the last date, so even a few seconds of running would leave the calendar
    // if the value were taken as it is.
    const int64_t end = DateTime::MaxTicks - TimeSpan::TicksPerSecond;
    const std::vector<Case> cases{
        {"the last second of the calendar", end, 0, end, SynchronizedTime::LatestTicks},
        {"a negative stamp", DateTime(2026, 3, 1).Ticks(), std::numeric_limits<int64_t>::min(), end,
         DateTime(2026, 3, 1).Ticks()},
        {"before 2000", 5, 0, 5, SynchronizedTime::EarliestTicks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SynchronizedTime::ResetForTests();
        SavePrefs::StartForTests();
        log.Clear();
        SavePrefs::Set<int64_t>(SynchronizedTime::LastSynchroTimeKey, c.clock, true);
        SavePrefs::Set<int64_t>(SynchronizedTime::LastTimerTimeKey, c.stamp, true);
        SavePrefs::Set<int64_t>(SynchronizedTime::LastDayUpdateKey, c.dayUpdate, true);
        SynchronizedTime::Init();
        EXPECT_TRUE(log.ContainsSubstring("outside 2000-01-01 to 2200-01-01"));
        // The stamps are at or below 0, so the clock has moved on by the run's time so far.
        const int64_t run = SynchronizedTime::GetBootTime() * TimeSpan::TicksPerSecond;
        // At the upper limit the run's seconds are not added on top, hence the min; the other two
        // cases move on normally.
        EXPECT_EQ(SynchronizedTime::Time().Ticks(), std::min(SynchronizedTime::LatestTicks, c.expected + run));
        // Four seconds take in the save made every three, so writing the clamped values is
        // exercised along with reading them.
        EXPECT_NO_THROW(Rt().RunFor(4.0f));
        EXPECT_LE(SynchronizedTime::Time().Ticks(), SynchronizedTime::LatestTicks);
        EXPECT_NO_THROW(SynchronizedTime::DaysPlayed());
        EXPECT_NO_THROW(SynchronizedTime::TimeToDayUpdate());
        EXPECT_NO_THROW(Rt().SetPaused(true));
        EXPECT_LE(Stored(SynchronizedTime::LastSynchroTimeKey), SynchronizedTime::LatestTicks);
        Rt().SetPaused(false);
    }
}

TEST_F(SynchronizedTimeTest, AnAnswerOutsideTheAcceptedRangeIsNoAnswer) {
    // The text parses as a number, so it is the range check that turns it down, and the value is
    // named in the log.
    Answer({.body = "253402300799"});
    SynchronizedTime::Init();
    ASSERT_TRUE(UntilAsked(1));
    Settle();
    EXPECT_FALSE(SynchronizedTime::Synchronized());
    EXPECT_TRUE(log.ContainsSubstring("253402300799"));
    EXPECT_LT(Seconds(SynchronizedTime::Time() - device), 60.0);
    // One day below the upper limit, so it must be accepted: the check rejects what lies outside
    // the range, not what is merely far ahead.
    AnswerUnix(DateTime(2199, 12, 31, 0, 0, 0, DateTimeKind::Utc));
    Rt().RunFor(5.1f);
    ASSERT_TRUE(UntilAsked(2));
    Settle();
    EXPECT_TRUE(SynchronizedTime::Synchronized());
    EXPECT_EQ(SynchronizedTime::Time().Year(), 2199);
}

TEST_F(SynchronizedTimeTest, AStoredClockOfAnotherKindStartsOverAsAFirstRun) {
    // A string where a 64-bit number is expected. Init() treats it like a missing entry and takes
    // the device's time instead of failing.
    SavePrefs::SetString(SynchronizedTime::LastSynchroTimeKey, "yesterday", true);
    SynchronizedTime::Init();
    EXPECT_EQ(SynchronizedTime::Time(), device);
}

}  // namespace
