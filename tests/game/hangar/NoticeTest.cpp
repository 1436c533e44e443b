/*
 * Covers three notices of the hangar: a new version in the store, the news of the installed
 * version, and a feature that is not available. Each is opened through a static call and then
 * inspected through its single instance. The news depend on two saved values, the tutorial step
 * and the last version whose news were handled, so those tests write both before the call. Hidden
 * notices stay around and can be shown again.
 */
#include "ExperienceFixture.h"
#include "engine/core/Application.h"
#include "game/core/common/Constants.h"
#include "game/core/settings/Settings.h"
#include "game/hangar/notices/NewInUpdateWindow.h"
#include "game/hangar/notices/NotAwaibleWindow.h"
#include "game/hangar/notices/UpdateAvaible.h"

namespace hangarstatus {
namespace {

class NoticeTest : public StatusTest {
protected:
    static std::string ShownNews() { return engine::Prefs::Get().GetString(NewInUpdateWindow::ShownVersionKey, ""); }
    // A notice that was never created counts as not shown, so cases that expect nothing need no
    // check of their own for null.
    static bool Up(const engine::Component* window) { return window && window->GetNode()->ActiveSelf(); }
    static void SetStep(int32_t step) { Korvalde::SavePrefs::SetInt("HungarTutorial", step, false); }
};

TEST_F(NoticeTest, TheLockedUpdateNoticeLeavesOnlyTheStoreButton) {
    UpdateAvaible::ShowStatic(true);
    UpdateAvaible* notice = UpdateAvaible::Instance();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->Locked());
    EXPECT_TRUE(Up(notice));
    EXPECT_FALSE(notice->continueButton->ActiveSelf());
    EXPECT_EQ(notice->message->GetText(), "A new version of the game is out. Update it to go on playing.");
    notice->ToMarket();
    ASSERT_FALSE(engine::Application::OpenedURLs().empty());
    EXPECT_EQ(engine::Application::OpenedURLs().back(), Korvalde::Content::Settings::Current().StorePageAddress);

    // Unlocked (a ping saw a newer version) the same notice lets the player go on.
    UpdateAvaible::ShowStatic(false);
    // The second call changes the notice already open instead of making another, so the button
    // hidden by the locked form has to come back.
    EXPECT_EQ(UpdateAvaible::Instance(), notice);
    EXPECT_TRUE(notice->continueButton->ActiveSelf());
    EXPECT_EQ(notice->message->GetText(), "A new version of the game is out. Update it to get the new features.");
    notice->Hide();
    // Hiding is animated, and the node turns inactive only once that has run.
    Rt().RunForReal(0.6f);
    EXPECT_FALSE(Up(notice));
}

TEST_F(NoticeTest, TheNewsShowOncePerVersionAndOnlyAfterTheTutorial) {
    struct Case {
        const char* what;
        int32_t step;
        std::string stored;
        engine::SystemLanguage language;
        bool shown;
        std::string message;
    };
    const std::vector<Case> cases{
        {"still in the tutorial", 12, "", engine::SystemLanguage::English, false, ""},
        {"after the tutorial, older news", 13, "1.2.1", engine::SystemLanguage::English, true,
         Constants::UPDATE_MESSAGE_EN},
        {"in Russian", 20, "", engine::SystemLanguage::Russian, true, Constants::UPDATE_MESSAGE_RU},
        {"already offered", 13, "1.2.2", engine::SystemLanguage::English, false, ""},
    };
    for (const Case& c : cases) {
        // A window left by the previous case would still be active and would pass for one shown by
        // this case.
        if (NewInUpdateWindow::Instance()) engine::DestroyImmediate(NewInUpdateWindow::Instance()->GetNode());
        SetStep(c.step);
        engine::Prefs::Get().SetString(NewInUpdateWindow::ShownVersionKey, c.stored);
        Localizator::SwitchLanguage(c.language);
        NewInUpdateWindow::Show();
        EXPECT_EQ(Up(NewInUpdateWindow::Instance()), c.shown) << c.what;
        // The version is stored in every case, even when the tutorial holds the news back. That is
        // why they do not appear later, once the tutorial is over.
        EXPECT_EQ(ShownNews(), "1.2.2") << c.what;
        if (c.shown) {
            EXPECT_EQ(NewInUpdateWindow::Instance()->Message->GetText(), c.message) << c.what;
            EXPECT_NE(NewInUpdateWindow::Instance()->Title->GetText().find(" 1.2.2"), std::string::npos) << c.what;
        }
    }

    // A player who finished the tutorial after the version's first run never sees its news.
    if (NewInUpdateWindow::Instance()) engine::DestroyImmediate(NewInUpdateWindow::Instance()->GetNode());
    // Starts from a first run of the version. The call at step 12 stores 1.2.2 without showing
    // anything, so at step 13 the news already count as offered.
    engine::Prefs::Get().DeleteKey(NewInUpdateWindow::ShownVersionKey);
    SetStep(12);
    NewInUpdateWindow::Show();
    SetStep(13);
    NewInUpdateWindow::Show();
    EXPECT_FALSE(Up(NewInUpdateWindow::Instance()));
}

TEST_F(NoticeTest, TheNotAvailableNoticeShowsWithItsSound) {
    NotAwaibleWindow::Show();
    ASSERT_NE(NotAwaibleWindow::Instance(), nullptr);
    EXPECT_TRUE(Up(NotAwaibleWindow::Instance()));
    EXPECT_EQ(Sounds().back(), "WarningWindowShow");
    NotAwaibleWindow::Instance()->Hide();
    Rt().RunForReal(0.6f);
    EXPECT_FALSE(Up(NotAwaibleWindow::Instance()));
    // Shown a second time to make sure that hiding leaves the notice usable.
    NotAwaibleWindow::Show();
    EXPECT_TRUE(Up(NotAwaibleWindow::Instance()));
}

}  // namespace
}  // namespace hangarstatus
