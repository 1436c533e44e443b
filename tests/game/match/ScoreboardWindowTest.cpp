/*
 * Checks what the player sees of the scoreboard: which window opens in which situation, the
 * waiting and restore countdowns, the result, the rows and their marks, and the place messages.
 * Tests fill a match through the base fixture, open the window with one of the static Show calls,
 * let its animations finish with Settle and then read texts, colours and parents from the window's
 * elements. Waiting and result windows bring game time to a stop, so the clock is moved with
 * RunForReal wherever that can happen. One window lives at a time, and loops destroy it before the
 * next match.
 */
#include "ScoreboardFixture.h"

#include "engine/platform/AdvertisingService.h"
#include "engine/text/CaseMapping.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/match/DeathmatchStatisticsElement.h"
#include "game/battle/match/DeathmatchStatisticsTeamElement.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/interface/AnimatedButton.h"
#include "game/shared/PlayerNameText.h"

#include <functional>
#include <set>

namespace testsupport {
namespace {

using Situation = DeathmatchStatistics::ShowTypeEnum;

class ScoreboardWindowTest : public ScoreboardTest {
protected:
    // Long enough for the result's slide and every animation of the window, but twice that is still shorter than
    // the countdown of a waiting window for four.
    void Settle() { Rt().RunForReal(2.1f); }

    static std::string RowName(size_t row) { return Window().Elements[row]->Name->TextComponent()->GetText(); }
    static bool RowShown(size_t row) { return Window().Elements[row]->GetNode()->ActiveSelf(); }
    // Counts the rows that no longer carry the localized waiting text, looking only at as many
    // rows as there are participants.
    static size_t FilledRows(size_t participants) {
        size_t filled = 0;
        for (size_t i = 0; i < participants; ++i)
            filled += RowName(i) != Localizator::s("waiting") ? 1 : 0;
        return filled;
    }
    // Reads as empty while the text is hidden, so an old number left in a hidden field does not
    // count as a running countdown. Inside the tests this function hides the Timer class for plain
    // calls; Timer:: still means the class, because lookup before :: skips functions.
    static std::string Timer() {
        const engine::ui::Text* text = Window().TimerText.Get();
        return text->GetNode()->ActiveSelf() ? text->GetText() : std::string();
    }
    // The display's one-line message field, made once per test; it reads as empty while it shows nothing.
    engine::ui::Text* messageField = nullptr;
    std::string Message() {
        if (!messageField) {
            engine::Node* node = engine::Node::Create("FightMessages");
            // The node stays inactive until the text field is assigned, so the component first
            // becomes active with its field in place.
            node->SetActive(false);
            auto* messages = node->AddComponent<FightUI::FightMessages>();
            messageField = engine::Node::Create("TextField", node)->AddComponent<engine::ui::Text>();
            messages->TextField = messageField;
            node->SetActive(true);
        }
        return messageField->GetNode()->ActiveSelf() ? messageField->GetText() : std::string();
    }
};

// A result replaces whatever is open. The waiting window and the result both hold against a
// restore or info call, a restore window holds against info, and HideStatic closes all of them.
// Each entry is tried from each starting situation in a fresh match.
TEST_F(ScoreboardWindowTest, WhichEntryPointIsTakenInWhichSituation) {
    const std::pair<Situation, std::function<void()>> starts[] = {
        {Situation::None, [] {}},
        {Situation::Connect, [] { DeathmatchStatistics::ShowConnect(); }},
        {Situation::Info, [] { DeathmatchStatistics::ShowInfo(); }},
        {Situation::Restore, [] { DeathmatchStatistics::ShowRestore(); }},
        {Situation::Result, [] { DeathmatchStatistics::ShowResult(); }},
    };
    struct Entry {
        const char* name;
        std::function<void()> call;
        // The situation afterwards, by the situation before (in the order of `starts`).
        std::vector<Situation> after;
    };
    const Entry entries[] = {
        {"ShowResult",
         [] { DeathmatchStatistics::ShowResult(); },
         {Situation::Result, Situation::Result, Situation::Result, Situation::Result, Situation::Result}},
        {"ShowRestore",
         [] { DeathmatchStatistics::ShowRestore(); },
         {Situation::Restore, Situation::Connect, Situation::Restore, Situation::Restore, Situation::Result}},
        {"ShowInfo",
         [] { DeathmatchStatistics::ShowInfo(); },
         {Situation::Info, Situation::Connect, Situation::Info, Situation::Restore, Situation::Result}},
        {"HideStatic",
         [] { DeathmatchStatistics::HideStatic(); },
         {Situation::None, Situation::None, Situation::None, Situation::None, Situation::None}},
    };
    for (const Entry& entry : entries)
        for (size_t s = 0; s < std::size(starts); ++s) {
            SCOPED_TRACE(std::string(entry.name) + " from situation " + std::to_string(static_cast<int>(s)));
            ResetScoreboard();
            bots.clear();
            Battle(kDeathmatch, 3);
            Init();
            starts[s].second();
            Settle();
            // Confirms the starting situation first; the expected values below mean nothing if the
            // window never got there.
            ASSERT_EQ(DeathmatchStatistics::showType, starts[s].first);
            entry.call();
            Settle();
            // The column of the expected table is the index in starts: ShowInfo from Restore,
            // index 3, has to leave Restore.
            EXPECT_EQ(DeathmatchStatistics::showType, entry.after[s]);
            EXPECT_EQ(DeathmatchStatistics::active, entry.after[s] != Situation::None);
            // The flag and the window's node have to agree with the situation: all three say
            // closed for None and open otherwise.
            EXPECT_EQ(Window().GetNode()->ActiveSelf(), entry.after[s] != Situation::None);
            engine::Destroy(Window().GetNode());
            Frames(1);
        }
}

// PlaceText takes a place that starts at 1, unlike playerPlace, which starts at 0. The 11 makes
// sure that English does not build its ending from the last digit alone, and in Russian only the 3
// differs among these cases.
TEST_F(ScoreboardWindowTest, PlaceTextsInEnglishAndRussian) {
    const std::pair<int32_t, std::pair<const char*, const char*>> cases[] = {
        {1, {"1st", "1ом"}}, {2, {"2nd", "2ом"}}, {3, {"3rd", "3ем"}}, {4, {"4th", "4ом"}}, {11, {"11th", "11ом"}}};
    for (const auto& [place, texts] : cases) {
        Localizator::SwitchLanguage(engine::SystemLanguage::English);
        EXPECT_EQ(DeathmatchStatistics::PlaceText(place), texts.first);
        Localizator::SwitchLanguage(engine::SystemLanguage::Russian);
        EXPECT_EQ(DeathmatchStatistics::PlaceText(place), texts.second);
    }
}

TEST_F(ScoreboardWindowTest, APlaceChangeIsAnnouncedFromTutorialStep12OutsideTheTrainingGround) {
    struct Case {
        int32_t step;
        bool training;
        engine::SystemLanguage language;
        std::string message;
    };
    const Case cases[] = {
        {12, false, engine::SystemLanguage::English, "You are 1st!"},
        {12, false, engine::SystemLanguage::Russian, "Ты на 1ом месте!"},
        {11, false, engine::SystemLanguage::English, ""},
        {13, true, engine::SystemLanguage::English, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + " at step " + std::to_string(c.step));
        ResetScoreboard();
        bots.clear();
        SetTutorialStep(c.step);
        Localizator::SwitchLanguage(c.language);
        // Has to come after ResetScoreboard, which switches the training ground off. The tutorial
        // step and the language are not part of that reset, so each case sets them anew.
        PolygonTutorial::isActive = c.training;
        Battle(kDeathmatch, 1);
        Init();
        // The bot leads with 50 to 0, which puts the player second. The place was -1 until now, so
        // there is no earlier place to compare with.
        AddScore(bots[0], 50.0f);
        // The first refresh only notes the place.
        EXPECT_EQ(Message(), "");
        // Places start at 0 here, so 1 means second. The Message() call just above has also built
        // the text field, ahead of the change that should write into it.
        EXPECT_EQ(DeathmatchStatistics::playerPlace, 1);
        AddScore(player, 60.0f);
        EXPECT_EQ(Message(), c.message);
        // The place moves to first in every case, also where the tutorial step or the training
        // ground keeps the message back.
        EXPECT_EQ(DeathmatchStatistics::playerPlace, 0);
        engine::Destroy(Window().GetNode());
        Frames(1);
    }
}

// With 8 bots there are 9 participants, so at most 3 rows are filled at the start. With 1 bot a
// third of 2 would be less than one row, but the player's own row is always there, so the limit is
// 1.
TEST_F(ScoreboardWindowTest, TheWaitingWindowStartsWithAThirdOfTheRowsAtMost) {
    for (const auto& [bots, most] : {std::pair{8, 3u}, std::pair{1, 1u}})
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            ResetScoreboard();
            // The loop variable hides the member of the same name, so the member needs this-> to
            // be reached.
            this->bots.clear();
            // How many rows start filled depends on the random generator, so the limits are
            // checked for twelve seeds instead of the fixture's single one.
            engine::Random::InitState(seed);
            Battle(kDeathmatch, bots);
            Init();
            DeathmatchStatistics::ShowConnect();
            const size_t participants = static_cast<size_t>(bots) + 1;
            EXPECT_GE(FilledRows(participants), 1u) << seed;
            EXPECT_LE(FilledRows(participants), most) << seed;
            EXPECT_EQ(RowName(0), "Player");
            // Rows are indexed from 0, so this is the first row beyond the participants, and it
            // has to stay hidden.
            EXPECT_FALSE(RowShown(participants));
            engine::Destroy(Window().GetNode());
            Frames(1);
        }
}

TEST_F(ScoreboardWindowTest, TheCountdownRunsOnRealTimeWhileGameTimeStandsStill) {
    Battle(kDeathmatch, 1);
    Init();
    // Taken before the waiting window opens and compared at the end: the whole wait must not move
    // game time at all.
    const float gameTime = engine::Time::GameTime();
    DeathmatchStatistics::ShowConnect();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(FilledRows(2), 1u);
    // Offline, the next row joins after half a second.
    Rt().RunForReal(0.45f);
    // At 0.45 s the second row is still waiting, and at 0.55 s it has joined, which puts the half
    // second between the two checks.
    EXPECT_EQ(FilledRows(2), 1u);
    Rt().RunForReal(0.1f);
    EXPECT_EQ(FilledRows(2), 2u);

    std::vector<std::string> shown;
    while (DeathmatchStatistics::showType == Situation::Connect && shown.size() < 1000) {
        Rt().RunForReal(0.05f);
        // Keeps a reading only when it differs from the last one, so 3, 3, 2, 2, 1 becomes 3, 2,
        // 1. Empty readings from before the countdown starts or after it ends are skipped.
        if (!Timer().empty() && (shown.empty() || shown.back() != Timer())) shown.push_back(Timer());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(engine::Time::GameTime(), gameTime);
    // Closing the waiting window has to give game time its normal speed back, or the battle would
    // start frozen.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(DeathmatchStatistics::active);
}

TEST_F(ScoreboardWindowTest, TheRestoreCountdownReads11To1) {
    Battle(kDeathmatch, 1);
    Init();
    DeathmatchStatistics::ShowRestore();
    std::vector<std::string> texts;
    // The test runs its own timer of 11 s and passes the remaining seconds on to the window, as
    // the text follows only what SetTimerText is given.
    auto countdown = Timer::StartTimer(11.0f, nullptr, false, [&](float left) {
        DeathmatchStatistics::SetTimerText(left);
        // Read straight from the field, because Timer() would answer with an empty text whenever
        // the field is hidden.
        const std::string text = Window().TimerText->GetText();
        if (texts.empty() || texts.back() != text) texts.push_back(text);
    });
    // One second more than the timer needs, so that the end of the countdown is covered too.
    Rt().RunFor(12.0f);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "11");
    EXPECT_EQ(texts.back(), "1");
    // Eleven texts from 11 down to 1: the last second reads 1, and the countdown does not end on
    // 0.
    EXPECT_EQ(texts.size(), 11u);
}

TEST_F(ScoreboardWindowTest, TheRestoreOffers) {
    Battle(kDeathmatch, 1);
    Init();
    // A newcomer restores for free, without a countdown.
    DeathmatchStatistics::ShowRestore();
    Settle();
    EXPECT_TRUE(Window().FreeRestoreButton->GetNode()->ActiveSelf());
    EXPECT_FALSE(Window().RestoreButton->GetNode()->ActiveSelf());
    EXPECT_EQ(Timer(), "");
    EXPECT_EQ(Window().HeadText->GetColor(), Window().HeadTextDeadColor);
    // Invoking the button's event tests the wiring from button to restore as well as the restore
    // itself.
    Window().FreeRestoreButton->OnClick.Invoke();
    Settle();
    EXPECT_EQ(DeathmatchStatistics::showType, Situation::None);

    // An experienced player pays a crystal, and without one nothing happens.
    PlayerStatsCounter::AddStat(PlayerStatsCounter::StatType::DeathMatchStart, 5.0f);
    PlayerStatsCounter::AddStat(PlayerStatsCounter::StatType::DeathMatchWon, 2.0f);
    DeathmatchStatistics::ShowRestore();
    Settle();
    EXPECT_TRUE(Window().RestoreButton->GetNode()->ActiveSelf());
    EXPECT_FALSE(Window().RestoreButton->interactable());
    EXPECT_EQ(Window().RestorePrice->GetText(), "1");
    // Calls the method directly, past the disabled button: the restore itself has to refuse when
    // the crystal is missing, and the window stays open.
    Window().Restore();
    EXPECT_EQ(DeathmatchStatistics::showType, Situation::Restore);

    PlayerInfo::Add(PlayerInfo::Param::PremiumMoney, 1.0f);
    Window().RestoreButton->OnClick.Invoke();
    EXPECT_EQ(PlayerInfo::Get(PlayerInfo::Param::PremiumMoney), 0.0f);
    // Checked without Settle: the situation changes as soon as the crystal is paid, before any
    // closing animation has run.
    EXPECT_EQ(DeathmatchStatistics::showType, Situation::None);
}

TEST_F(ScoreboardWindowTest, TheResultSlidesTimeToAStopAndHandsTheOutcomeOver) {
    // The hangar's between-battle advert, counted.
    static int adverts = 0;
    adverts = 0;
    struct Restore {
        // Saves the hook before the test replaces it and puts it back on any way out of the test,
        // so that later tests do not count adverts into this one.
        void (*saved)() = DeathmatchStatistics::betweenBattleAdvert;
        ~Restore() { DeathmatchStatistics::betweenBattleAdvert = saved; }
    } restore;
    DeathmatchStatistics::betweenBattleAdvert = [] { ++adverts; };
    Battle(kDeathmatch, 2);
    // The name is changed before Init so that the board is filled with the long one.
    bots[0]->Name = "A-name-far-longer-than-any-row-holds";
    Init();
    AddScore(player, 100.0f);
    AddScore(bots[1], 40.6f);
    // The time of the last advert is reset to 0, and adverts keep five seconds apart, so the clock
    // has to pass that mark before the first one can show.
    Rt().RunForReal(6.0f);
    DeathmatchStatistics::ShowResult();
    const float adTime = DeathmatchStatistics::adShowTime;
    EXPECT_GT(adTime, 5.0f);
    // Counts from the advertising service's history, by format and placement. This is a separate
    // count from adverts, which tracks calls of the hook.
    const auto interstitials = [] {
        size_t count = 0;
        for (const engine::AdShowing& ad : engine::AdvertisingService::Get().History())
            if (ad.format == engine::AdFormat::Interstitial && ad.placement == "inter_aab") ++count;
        return count;
    };
    EXPECT_EQ(interstitials(), 1u) << "the vendor shows the match-end interstitial";
    Rt().RunForReal(1.0f);
    // Time slows down gradually: one second after the result it still moves, and after 2.5 s it
    // stands still.
    EXPECT_GT(engine::Time::TimeScale(), 0.0f);
    Rt().RunForReal(1.5f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(DeathmatchStatistics::active);
    EXPECT_EQ(adverts, 1) << "the result brings the between-battle advert";
    EXPECT_EQ(Window().HeadText->GetText(), "GAME OVER");
    EXPECT_TRUE(Window().NextButton->GetNode()->ActiveSelf());
    EXPECT_EQ(RowName(0), "Player");
    // 40.6 points are shown rounded to 41, and the log line below has to show the same number.
    EXPECT_EQ(Window().Elements[1]->Score->GetText(), "41");
    EXPECT_TRUE(log.ContainsSubstring("2. Bot1: score 41, kills 0")) << "the log rounds as the row";
    // This bot scored nothing and comes last, behind 100 and 40.6, so its shortened name stands in
    // the third row.
    EXPECT_EQ(RowName(2), PlayerNameText::Cap(bots[0]->Name)) << "names go through the name field";
    EXPECT_EQ(Window().RewardImage->Parent(), Window().Elements[0]->GetNode());
    // The rows stand one under the other, in board order.
    auto top = [](size_t row) {
        return engine::ui::RectTransform::Of(*Window().Elements[row]->GetNode()).AnchoredPosition().y;
    };
    // Positions fall going down the board, and at least 50 units between neighbours keeps the rows
    // from lying on top of each other.
    EXPECT_LT(top(1), top(0) - 50.0f);
    EXPECT_LT(top(2), top(1) - 50.0f);
    EXPECT_TRUE(Window().won);

    // A second match end within five seconds shows no second advert.
    DeathmatchStatistics::ShowResult();
    EXPECT_EQ(DeathmatchStatistics::adShowTime, adTime);
    EXPECT_EQ(interstitials(), 1u);
    EXPECT_EQ(adverts, 1);

    Window().NextButton->OnClick.Invoke();
    Settle();
    // LastShown starts out empty, so being equal to true means both that the window was shown and
    // that it was told of a win.
    EXPECT_EQ(GameWonWindow::LastShown, true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "GameWonWindow: won"));
}

TEST_F(ScoreboardWindowTest, TheNumberColumnsHaveHeadersAndTheWinnersBadgeStaysInsideItsRow) {
    Battle(kDeathmatch, 2);
    Init();
    AddScore(player, 100.0f);
    DeathmatchStatistics::ShowResult();
    Settle();
    using engine::ui::RectTransform;
    // In the returned corners, index 0 has the smallest x and y and index 2 the largest, so these
    // two are enough to compare edges.
    auto corners = [](engine::Node& node) { return RectTransform::Of(node).GetWorldCorners(); };
    const auto row = corners(*Window().Elements[0]->GetNode());
    const auto badge = corners(*Window().RewardImage);
    EXPECT_GE(badge[0].x, row[0].x);
    EXPECT_LE(badge[2].x, row[2].x);
    EXPECT_GE(badge[0].y, row[0].y);
    EXPECT_LE(badge[2].y, row[2].y);

    engine::Node* headers = Window().GetNode()->Find("Board/Headers");
    ASSERT_NE(headers, nullptr);
    // Each key serves twice: as the name of the header's node and as the key of its localized
    // text, which is shown in capitals.
    const std::pair<const char*, engine::ui::Text*> columns[] = {
        {"score", Window().Elements[0]->Score.Get()},
        {"kills", Window().Elements[0]->Kills.Get()},
        {"deaths", Window().Elements[0]->Deaths.Get()},
    };
    for (const auto& [key, cell] : columns) {
        engine::Node* header = headers->Find(key);
        ASSERT_NE(header, nullptr) << key;
        const auto* text = header->GetComponent<engine::ui::Text>();
        EXPECT_EQ(text->GetText(), engine::text::ToUpper(Localizator::s(key)));
        const auto over = corners(*header);
        // A header broken over two lines runs down into the first row.
        EXPECT_LE(text->PreferredWidth(), over[2].x - over[0].x) << key << " fits on one line";
        const auto under = corners(*cell->GetNode());
        // Compares centres, not edges, so header and cell may differ in width: a header from 100
        // to 160 fits a cell from 120 to 140, as both are centred on 130.
        EXPECT_NEAR((over[0].x + over[2].x) / 2, (under[0].x + under[2].x) / 2, 0.5f) << key;
        EXPECT_GE(over[0].y, row[2].y) << key << " stands over the first row";
    }
}

TEST_F(ScoreboardWindowTest, TheTeamBattleBoardLeadsWithTheLeadingSide) {
    // The player and one friend against two enemies.
    Battle(kTeamBattle, 3, 1);
    Init();
    AddScore(player, 150.0f);
    AddScore(bots[0], 50.0f);
    AddScore(bots[1], 250.0f);
    DeathmatchStatistics::ShowResult();
    Settle();
    // The enemies lead with 250 + 0 against 150 + 50 = 200, so their team row comes first and
    // carries the reward mark, which in a deathmatch sits on a participant's row.
    DeathmatchStatisticsTeamElement* enemyRow = Window().teamElements[0].Get();
    EXPECT_EQ(enemyRow->teamScore->GetText(), "250");
    EXPECT_EQ(enemyRow->teamMarker->GetColor(), Window().EnemyTeam);
    EXPECT_EQ(enemyRow->GetNode()->SiblingIndex(), 0);
    EXPECT_EQ(Window().teamElements[1]->teamScore->GetText(), "200");
    EXPECT_EQ(Window().RewardImage->Parent(), enemyRow->GetNode());
    // The enemies first, best first, then the friends; places run on across the sides.
    const std::vector<std::string> names{RowName(0), RowName(1), RowName(2), RowName(3)};
    EXPECT_EQ(names, (std::vector<std::string>{"Bot1", "Bot2", "Player", "Bot0"}));
    // The player is the best of the friends but comes after both enemies, so the place reads 3 and
    // does not start again at 1 for the second side.
    EXPECT_EQ(Window().Elements[2]->Place->GetText(), "3");
    EXPECT_EQ(Window().Elements[2]->TeamMarker->GetColor(), Window().PlayerTeam);
    EXPECT_EQ(Window().PlayerBorder->Parent(), Window().Elements[2]->GetNode());
    // Four participants fill rows 0 to 3, so the fifth row stays hidden.
    EXPECT_FALSE(RowShown(4));
    EXPECT_FALSE(Window().won);
}

TEST_F(ScoreboardWindowTest, TheLastKillerIsMarkedAndMissingRowsAreReported) {
    // Twelve bots and the player make 13 participants, one more than the board has rows. The board
    // has to report this and still show the rows it has.
    Battle(kDeathmatch, 12);
    Init();
    EXPECT_TRUE(log.ContainsSubstring("12 rows for 13 participants"));
    FightMedalsCounter::AddKill(bots[3], player);
    DeathmatchStatistics::ShowInfo();
    Settle();
    // The mark hangs on the killer's row, and that row's sibling index is used as its index in
    // Elements. This holds as long as the rows are the first children of their parent, in the
    // order of Elements.
    const std::string killer = RowName(static_cast<size_t>(Window().KilledByImage->Parent()->SiblingIndex()));
    EXPECT_EQ(killer, "Bot3");
    EXPECT_TRUE(Window().KilledByImage->ActiveSelf());
    // Row 11 is the last one, so the whole board is in use.
    EXPECT_TRUE(RowShown(11));
}

}  // namespace
}  // namespace testsupport
