/*
 * Checks the mission message box and the battle log, which are both made on first use, driven
 * through static calls and timed in real time, so they run on while game time stands still. The
 * message tests count the callbacks around showing and hiding. The log tests read the rows back
 * from the node tree in child order, where the newest row shown comes last.
 */
#include "TopFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/display/BattleLog.h"
#include "game/battle/display/BattleLogField.h"
#include "game/battle/display/MissionMessage.h"
#include "game/battle/world/mapobjects/MapActiveObject.h"
#include "game/interface/TextFieldSize.h"
#include "game/interface/TutorialMessage.h"

#include <vector>

namespace testsupport {
namespace {

using FightUI::BattleLog;
using FightUI::MissionMessage;

class MessageBoxTest : public TopDisplayTest {};

TEST_F(MessageBoxTest, TheMissionMessageIsMadeOnFirstUseAndRunsItsCallbacksOnRealTime) {
    Display();
    int shows = 0;
    int hides = 0;
    // Setting a callback first makes the box.
    MissionMessage::OnShow([&] { ++shows; });
    ASSERT_TRUE(MissionMessage::instance);
    EXPECT_EQ(MissionMessage::instance->GetNode()->Parent(), FightUI::FightUI::MainTransform());
    EXPECT_FALSE(MissionMessage::IsShown()) << "made hidden";
    MissionMessage::OnHide([&] { ++hides; });

    // With game time stopped, whatever still moves on below runs on real time.
    engine::Time::SetTimeScale(0.0f);
    MissionMessage::Show("Destroy two tanks", "0/2", 2.0f);
    EXPECT_TRUE(MissionMessage::IsShown());
    EXPECT_EQ(MissionMessage::Text(), "Destroy two tanks");
    EXPECT_EQ(MissionMessage::instance->tutorialMessage->SecondText->GetText(), "0/2");
    Rt().RunForReal(0.6f);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(hides, 0);
    Rt().RunForReal(2.0f);
    EXPECT_FALSE(MissionMessage::IsShown()) << "hidden by its timer";
    EXPECT_EQ(hides, 1);

    // Without a timer the box stays until it is closed.
    MissionMessage::Show("Score more", "", 0.0f);
    Rt().RunForReal(5.0f);
    EXPECT_TRUE(MissionMessage::IsShown());
    MissionMessage::Hide();
    Rt().RunForReal(0.6f);
    // Closing by hand runs the same callback as the timer, and callbacks stay set from one showing
    // to the next, so both counts go from 1 to 2.
    EXPECT_EQ(hides, 2);
    EXPECT_EQ(shows, 2);
}

TEST_F(MessageBoxTest, ClearDropsTheCallbacksWithoutRunningThem) {
    int hides = 0;
    MissionMessage::OnHide([&] { ++hides; });
    MissionMessage::Show("Score more", "", 0.0f);
    // Has to come before Hide, which would otherwise still find the callback and count it.
    MissionMessage::Clear();
    MissionMessage::Hide();
    Rt().RunForReal(1.0f);
    EXPECT_FALSE(MissionMessage::IsShown());
    EXPECT_EQ(hides, 0);
}

class LogTank final : public MapActiveObject {};

class BattleLogTest : public TopDisplayTest {
protected:
    // Looks among the siblings of the logField node and skips those without a BattleLogField. The
    // log must exist, so show a row first.
    static std::vector<BattleLogField*> Rows() {
        std::vector<BattleLogField*> rows;
        for (engine::Node* node : BattleLog::instance->logField->GetNode()->Parent()->Children())
            if (auto* row = node->GetComponent<BattleLogField>()) rows.push_back(row);
        return rows;
    }
    // Joins the left and right texts, as in Player>Bot; a row without a left text gives >Tower.
    // Hidden rows, which wait for reuse, are left out.
    static std::vector<std::string> ShownRows() {
        std::vector<std::string> shown;
        for (BattleLogField* row : Rows())
            if (row->GetNode()->ActiveSelf()) shown.push_back(row->LeftText->GetText() + ">" + row->RightText->text());
        return shown;
    }
    static MapActiveObject* Named(const std::string& name) {
        auto* tank = engine::Node::Create(name)->AddComponent<LogTank>();
        tank->Name = name;
        return tank;
    }
};

TEST_F(BattleLogTest, RowsGrowWhenAllAreBusyTheNewestComesLastAndAllHideOnRealTime) {
    Display();
    auto icon = std::make_shared<const engine::Sprite>(engine::Sprite{"Kill", 44.0f, 44.0f});
    // The first text goes to the right and the last to the left, so this row reads Player>Bot.
    BattleLog::Show("Bot", icon, "Player", 3.0f);
    ASSERT_TRUE(BattleLog::instance);
    EXPECT_EQ(ShownRows(), std::vector<std::string>{"Player>Bot"});
    BattleLog::Show("Tower", nullptr, "", 2.0f);
    BattleLog::Show("Bot2", icon, "Player", 2.0f);
    EXPECT_EQ(BattleLog::instance->RowCount(), 3u);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"Player>Bot", ">Tower", "Player>Bot2"}));
    BattleLogField* tower = Rows()[1];
    EXPECT_FALSE(tower->LeftText->GetNode()->ActiveSelf());
    EXPECT_FALSE(tower->Icon->GetNode()->ActiveSelf());

    engine::Time::SetTimeScale(0.0f);
    // At 2.1 s the two rows of 2 s have ended and the row of 3 s has not.
    Rt().RunForReal(2.1f);
    EXPECT_EQ(ShownRows(), std::vector<std::string>{"Player>Bot"});
    // A free row is taken before a new one is made, and goes last.
    BattleLog::Show("Bot3", icon, "Player", 2.0f);
    EXPECT_EQ(BattleLog::instance->RowCount(), 3u);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"Player>Bot", "Player>Bot3"}));
    // By 4.2 s the first row, shown for 3 s, and Bot3, shown at 2.1 s for 2 s, are both over.
    Rt().RunForReal(2.1f);
    EXPECT_TRUE(ShownRows().empty());
}

TEST_F(BattleLogTest, AKillRowNamesBothMapObjectsAndLeavesOutASelfKillsSender) {
    Display();
    MapActiveObject* player = Named("Player");
    MapActiveObject* bot = Named("Bot");
    // With map objects the sender comes first and the victim last, the reverse of the text form.
    BattleLog::Show(player, BattleLog::IconType::Kill, bot, 5.0f);
    // A sender that is also the victim is left out, and a null sender in the next call gives the
    // same kind of row, with the right name alone.
    BattleLog::Show(bot, BattleLog::IconType::Kill, bot, 5.0f);
    BattleLog::Show(nullptr, BattleLog::IconType::Kill, player, 5.0f);
    EXPECT_EQ(ShownRows(), (std::vector<std::string>{"Player>Bot", ">Bot", ">Player"}));
    EXPECT_EQ(Rows()[0]->Icon->GetSprite(), BattleLog::instance->IconSprites[0]);
}

}  // namespace
}  // namespace testsupport
