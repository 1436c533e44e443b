/*
 * Drives the player name screen and its flag list through the screen controller: text goes
 * straight into the input field, pointer events are built by hand, and frames are stepped so that
 * screens can open and close. Results are read back from StaticData::PlayerParams, the shared
 * state that receives the accepted name and the chosen region. Tests that need a given name or
 * region set it before opening the screen, because preparing the screen fills in a missing name
 * and the flag list is laid out around the current region.
 */
#include "ProfileFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/player/StaticData.h"
#include "game/hangar/profile/FlagsMenu.h"
#include "game/hangar/profile/FlagsMenuElement.h"
#include "game/hangar/profile/PlayerNameWindow.h"
#include "game/interface/AnimatedButton.h"

#include <regex>

namespace profiletest {
namespace {

using Korvalde::UI::ScreenController;

class ProfileNameScreenTest : public ProfileTest {
protected:
    // Forty frames let the screen become the controller's current one; the cast gives null if some
    // other screen is current. The check is an EXPECT because ASSERT macros return without a value
    // and do not compile in a function that returns a pointer, so callers that go on to use the
    // window assert it again.
    PlayerNameWindow* OpenNameScreen() {
        StartController();
        ScreenController::Show<PlayerNameWindow>();
        Frames(40);
        auto* window = dynamic_cast<PlayerNameWindow*>(ScreenController::GetCurrentScreen());
        EXPECT_NE(window, nullptr);
        return window;
    }
    static void Type(PlayerNameWindow* window, const std::string& text) { window->InputField->SetText(text); }
};

TEST_F(ProfileNameScreenTest, ANamelessPlayerGetsARegionAndAGeneratedNameWhenTheScreenIsPrepared) {
    StartController();
    ScreenController::Init<PlayerNameWindow>();
    EXPECT_EQ(StaticData::PlayerParams.Region, "us");
    // regex_match has to cover the whole name: letters, then two to four digits, with nothing
    // around them. "Tank42" would pass and "Tank7" would not.
    EXPECT_TRUE(std::regex_match(StaticData::PlayerParams.Name, std::regex("[A-Za-z]+[0-9]{2,4}")))
        << StaticData::PlayerParams.Name;
    // Prepared, not shown.
    EXPECT_EQ(dynamic_cast<PlayerNameWindow*>(ScreenController::GetCurrentScreen()), nullptr);

    // A player with a name keeps it.
    StaticData::PlayerParams.Name = "Keeper";
    ScreenController::Init<PlayerNameWindow>();
    EXPECT_EQ(StaticData::PlayerParams.Name, "Keeper");
}

TEST_F(ProfileNameScreenTest, ATypedNameIsCleanedWhenAcceptedAndTheScreenCloses) {
    StaticData::PlayerParams.Name = "Keeper";
    PlayerNameWindow* window = OpenNameScreen();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->InputField->GetText(), "Keeper");
    EXPECT_FALSE(window->WarningText->GetNode()->ActiveSelf());

    // The literal is split after \x8B because a hex escape takes in every hex digit that follows,
    // and the "abc" of the alphabet would become part of it.
    Type(window,
         "  Tank\tAce\xE2\x80\x8B"
         "abcdefghijklmnopqrstuvwxyz  ");
    window->Accept();
    // Outer spaces, the tab and the zero-width space are dropped first, then the rest is cut to 24
    // characters: the 7 of "TankAce" and the 17 letters from a to q.
    EXPECT_EQ(StaticData::PlayerParams.Name, "TankAceabcdefghijklmnopq");
    Frames(40);
    EXPECT_NE(ScreenController::GetCurrentScreen(), static_cast<Korvalde::UI::IScreen*>(window));
}

TEST_F(ProfileNameScreenTest, ANameShorterThanThreeCharactersCannotBeAccepted) {
    StaticData::PlayerParams.Name = "Keeper";
    PlayerNameWindow* window = OpenNameScreen();
    ASSERT_NE(window, nullptr);
    // The length that counts is the cleaned one: the second entry is six characters long but
    // leaves "ab", and the third is three code points but leaves only "a".
    for (const char* typed : {"ab", "  ab  ", "a\xE2\x80\x8B\xE2\x80\x8B"}) {
        Type(window, typed);
        EXPECT_TRUE(window->WarningText->GetNode()->ActiveSelf()) << typed;
        EXPECT_FALSE(window->Button->interactable()) << typed;
        // Called directly although the button is off, so Accept itself has to refuse a short name
        // and not rely on the button.
        window->Accept();
        EXPECT_EQ(StaticData::PlayerParams.Name, "Keeper") << typed;
    }
    Type(window, "abc");
    EXPECT_FALSE(window->WarningText->GetNode()->ActiveSelf());
    EXPECT_TRUE(window->Button->interactable());
}

TEST_F(ProfileNameScreenTest, TheBackKeyDoesNotCloseTheNameScreen) {
    StaticData::PlayerParams.Name = "Keeper";
    PlayerNameWindow* window = OpenNameScreen();
    PressBack();
    // The same forty frames are enough for an accepted name to close the screen, so a close
    // started by the back key would show up here.
    Frames(40);
    EXPECT_EQ(ScreenController::GetCurrentScreen(), static_cast<Korvalde::UI::IScreen*>(window));
}

TEST_F(ProfileNameScreenTest, WithFewerFlagsThanRowsTheListStartsAtTheFirstFlagAndTheSpareRowsStayOff) {
    // Before the flag table is first read: three flags.
    std::ofstream(engine::Resources::Get().AssetsDir() / "textures.json", std::ios::trunc)
        << R"({"CountryFlags/de": {}, "CountryFlags/ru": {}, "CountryFlags/us": {}})";
    StaticData::PlayerParams.Name = "Keeper";
    StaticData::PlayerParams.Region = "us";
    PlayerNameWindow* window = OpenNameScreen();
    ASSERT_NE(window, nullptr);
    FlagsMenu* menu = window->FlagsMenu.Get();
    window->ShowFlagMenu();
    EXPECT_EQ(menu->TopFlagIndex(), 0);
    EXPECT_EQ(menu->BottomFlagIndex(), 2);
    size_t shown = 0;
    for (const auto& row : menu->Elements)
        shown += row->GetNode()->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 3u);
    // Scrolls past the end of the list, which is only 3 * 102 = 306 units high; the last flag has
    // to stay the bottom one.
    menu->ContentField->SetAnchoredPosition({0.0f, 500.0f});
    menu->ContentMove({0.0f, 0.0f});
    EXPECT_EQ(menu->BottomFlagIndex(), 2);
    menu->Choose(1);
    EXPECT_EQ(StaticData::PlayerParams.Region, "ru");
    // An index beyond the three flags is ignored and the earlier choice stays.
    menu->Choose(7);
    EXPECT_EQ(StaticData::PlayerParams.Region, "ru");
}

// Twelve flags are 12 * 102 = 1224 units high. Flags 3 and 9 start at their own offset less the
// centre, 306 - 500 = -194 and 918 - 500 = 418. Flags 0 and 2 start at 0, and flags 10 and 11 at
// 1224 - 1000 = 224.
TEST(FlagsMenuStartTest, TheListStartsWithTheCurrentFlagNearTheMiddle) {
    const float pitch = 102.0f, centre = 500.0f;
    const struct {
        size_t current;
        float start;
    } cases[] = {
        {11, pitch * 12 - 2 * centre},
        {10, pitch * 12 - 2 * centre},
        {9, 9 * pitch - centre},
        {3, 3 * pitch - centre},
        {2, 0.0f},
        {0, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(FlagsMenu::StartPosition(c.current, 12, pitch, centre), c.start) << c.current;
}

class FlagsMenuTest : public ProfileNameScreenTest {
protected:
    // The region is set before the screen opens so that the list is built around the last flag. A
    // failed ASSERT here keeps the test body from running with a null window.
    void SetUp() override {
        StaticData::PlayerParams.Name = "Keeper";
        StaticData::PlayerParams.Region = "us";  // the last of 23 flags
        window = OpenNameScreen();
        ASSERT_NE(window, nullptr);
        menu = window->FlagsMenu.Get();
        window->ShowFlagMenu();
        Frames(30);
    }
    // ContentMove is called by hand after the content is placed. Its argument stays zero for every
    // target, so the rows follow from the content's position and not from the argument.
    void ScrollTo(float y) {
        menu->ContentField->SetAnchoredPosition({0.0f, y});
        menu->ContentMove({0.0f, 0.0f});
    }
    // Switched-off rows are skipped, so an index left on one cannot match. Gives null for a flag
    // outside the shown range, and rows are reused for other flags on scrolling, so look the row
    // up again after each ScrollTo.
    FlagsMenuElement* RowOf(int32_t flag) {
        for (const auto& row : menu->Elements)
            if (row->FlagIndex == flag && row->GetNode()->ActiveSelf()) return row.Get();
        return nullptr;
    }
    PlayerNameWindow* window = nullptr;
    FlagsMenu* menu = nullptr;
    static constexpr float pitch = 102.0f;
};

TEST_F(FlagsMenuTest, RowsAreLaidOutAroundTheCurrentFlagAndRecycledAsTheListScrolls) {
    EXPECT_TRUE(menu->GetNode()->ActiveSelf());
    // The last rows fill the menu: the content stands at the list's height less the menu's own.
    const float menuHeight = engine::ui::RectTransform::Find(*menu->GetNode())->Size().y;
    EXPECT_FLOAT_EQ(menu->ContentField->AnchoredPosition().y, pitch * 23 - menuHeight);
    EXPECT_FLOAT_EQ(menu->ContentField->SizeDelta().y, pitch * 23);
    EXPECT_EQ(menu->TopFlagIndex(), 12);
    EXPECT_EQ(menu->BottomFlagIndex(), 22);
    EXPECT_EQ(RowOf(22)->Field->GetColor(), menu->SelectedColor);
    EXPECT_EQ(RowOf(21)->Field->GetColor(), menu->NormalColor);
    EXPECT_EQ(RowOf(22)->Text->GetText(), "UNITED STATES");
    EXPECT_FLOAT_EQ(RowOf(18)->RectTransform->AnchoredPosition().y, -18 * pitch);

    ScrollTo(0.0f);
    EXPECT_EQ(menu->TopFlagIndex(), 0);
    EXPECT_EQ(menu->BottomFlagIndex(), 10);
    EXPECT_FLOAT_EQ(RowOf(0)->RectTransform->AnchoredPosition().y, 0.0f);
    EXPECT_EQ(RowOf(0)->Text->GetText(), "AUSTRALIA");

    // Five and a half rows down, the half-hidden flag 5 still needs a row, so the top index rounds
    // down; eleven rows then reach flag 15.
    ScrollTo(pitch * 5.5f);
    EXPECT_EQ(menu->TopFlagIndex(), 5);
    EXPECT_EQ(menu->BottomFlagIndex(), 15);
    // Row 30 lies beyond the 23 flags; the range stops at the last flag, whose recycled row must
    // get the selected colour back.
    ScrollTo(pitch * 30.0f);
    EXPECT_EQ(menu->BottomFlagIndex(), 22);
    EXPECT_EQ(RowOf(22)->Field->GetColor(), menu->SelectedColor);
}

TEST_F(FlagsMenuTest, ATapChoosesTheFlagAndADragDoesNot) {
    FlagsMenuElement* row = RowOf(18);  // ru
    ASSERT_NE(row, nullptr);
    // One event object serves the whole gesture, its position changed between press and release.
    // The distance between the two points, or an exit in between, decides whether the release
    // counts as a tap.
    const auto press = [&](engine::Vector2 down, engine::Vector2 up, bool exit) {
        engine::ui::PointerEventData data;
        data.position = down;
        row->OnPointerDown(data);
        if (exit) row->OnPointerExit(data);
        data.position = up;
        row->OnPointerUp(data);
    };
    press({100.0f, 100.0f}, {100.0f, 104.0f}, false);  // 16 square pixels: a drag
    EXPECT_EQ(StaticData::PlayerParams.Region, "us");
    press({100.0f, 100.0f}, {100.0f, 100.0f}, true);  // left the row before the release
    EXPECT_EQ(StaticData::PlayerParams.Region, "us");
    press({100.0f, 100.0f}, {103.0f, 100.0f}, false);  // 9 square pixels: a tap
    EXPECT_EQ(StaticData::PlayerParams.Region, "ru");
    EXPECT_EQ(window->FlagImage->GetSprite(), CountryFlagsList::GetFlag("ru"));
    EXPECT_EQ(row->Field->GetColor(), menu->SelectedColor);
    Frames(30);
    EXPECT_FALSE(menu->GetNode()->ActiveSelf());
}

TEST_F(FlagsMenuTest, RowNamesAreInRussianForARussianGame) {
    Localizator::SwitchLanguage(engine::SystemLanguage::Russian);
    // SetUp has already filled the rows in English, so the menu is shown again to write the names
    // in the new language.
    window->ShowFlagMenu();
    EXPECT_EQ(RowOf(18)->Text->GetText(), "РОССИЯ");
}

}  // namespace
}  // namespace profiletest
