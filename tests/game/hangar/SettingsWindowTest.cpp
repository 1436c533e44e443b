/*
 * Opens the settings window and works it through the methods behind its buttons, then compares
 * what it draws with the state those calls leave in the sound manager, the localizator, the
 * preference store and the list of opened addresses. The window is one lasting instance that is
 * shown and hidden, so a test can keep its pointer across both. The social button is tested apart
 * from it, on fresh copies of the window's template, because its choice depends on the languages
 * in force when the copy is made.
 */
#include "ProfileFixture.h"
#include "engine/core/Application.h"
#include "engine/data/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/player/StaticData.h"
#include "game/core/settings/Settings.h"
#include "game/hangar/settings/SettingsWindow.h"
#include "game/hangar/settings/VKButton.h"

namespace profiletest {
namespace {

class SettingsWindowTest : public ProfileTest {
protected:
    // Runs 30 frames after Show, so that the window is up before a test reads it.
    SettingsWindow* Open() {
        SettingsWindow::Show();
        Frames(30);
        return SettingsWindow::Instance();
    }
    // Sprite and colour must both match, so an icon with just one of them changed counts as
    // neither on nor off.
    static bool ShowsOn(const engine::ui::Image* icon, const SettingsWindow* window) {
        return icon->GetSprite() == window->SoundOn && icon->GetColor() == window->ColorOn;
    }
    static bool ShowsOff(const engine::ui::Image* icon, const SettingsWindow* window) {
        return icon->GetSprite() == window->SoundOff && icon->GetColor() == window->ColorOff;
    }
};

// A switch shows on for a level above zero, as with sound at 0.5, and off at exactly 0, as with
// music.
TEST_F(SettingsWindowTest, TheWindowIsMadeOnceAndDrawsTheSwitchesTheLanguageAndTheVersion) {
    Korvalde::SoundManager::SetSoundLevel(0.5f);
    Korvalde::SoundManager::SetMusicLevel(0.0f);
    SettingsWindow* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetNode()->ActiveInHierarchy());
    EXPECT_FALSE(window->TestObject->ActiveSelf());
    // Without this check an unset sprite on both the icon and the window would compare equal, and
    // ShowsOn could pass on nothing.
    EXPECT_NE(window->SoundOn, nullptr);
    EXPECT_TRUE(ShowsOn(window->SoundIcon.Get(), window));
    EXPECT_TRUE(ShowsOff(window->MusicIcon.Get(), window));
    EXPECT_EQ(window->LangText->GetText(), "EN");
    EXPECT_EQ(window->VersionText->GetText(), "Version " + engine::Application::Version());

    SettingsWindow::Hide();
    Frames(30);
    EXPECT_FALSE(window->GetNode()->ActiveInHierarchy());
    // Opening again must give the same object, not a second window.
    EXPECT_EQ(Open(), window);
}

// The level before the tap is not remembered: from 0.5 the first tap gives 0 and the second gives
// 1, not 0.5. Each step is checked in the sound manager, in the store and on the icon.
TEST_F(SettingsWindowTest, SwitchesTurnALevelOffAndBackFullyOnAndKeepItInThePreferenceStore) {
    Korvalde::SoundManager::SetSoundLevel(0.5f);
    Korvalde::SoundManager::SetMusicLevel(0.5f);
    SettingsWindow* window = Open();
    // Pointers to members let both switches go through the same steps; a new switch needs just one
    // more row.
    const struct {
        void (SettingsWindow::*tap)();
        float (*level)();
        const char* key;
        engine::Ref<engine::ui::Image> SettingsWindow::*icon;
    } switches[] = {
        {&SettingsWindow::Sound, &Korvalde::SoundManager::GetSoundLevel, "soundLevel", &SettingsWindow::SoundIcon},
        {&SettingsWindow::Music, &Korvalde::SoundManager::GetMusicLevel, "musicLevel", &SettingsWindow::MusicIcon},
    };
    for (const auto& s : switches) {
        (window->*s.tap)();
        EXPECT_EQ(s.level(), 0.0f) << s.key;
        // The default of -1 is no valid level, so a key that was never written cannot pass for a
        // stored 0.
        EXPECT_EQ(Prefs().GetFloat(s.key, -1.0f), 0.0f) << s.key;
        EXPECT_TRUE(ShowsOff((window->*s.icon).Get(), window)) << s.key;
        (window->*s.tap)();
        EXPECT_EQ(s.level(), 1.0f) << s.key;
        EXPECT_EQ(Prefs().GetFloat(s.key, -1.0f), 1.0f) << s.key;
        EXPECT_TRUE(ShowsOn((window->*s.icon).Get(), window)) << s.key;
    }
}

TEST_F(SettingsWindowTest, TheLanguageSwitchGoesBetweenEnglishAndRussianAndEveryOtherLanguageGivesEnglish) {
    SetDevice(engine::SystemLanguage::German, 1024);
    // Drops the language held so far, so that the next read takes the German device set above.
    Localizator::ResetForTests();
    ASSERT_EQ(Localizator::GetLanguage(), engine::SystemLanguage::German);
    SettingsWindow* window = Open();
    // The label reads EN although the language is German, and the first tap then moves from German
    // to English, not to Russian.
    EXPECT_EQ(window->LangText->GetText(), "EN");
    window->Lang();
    EXPECT_EQ(Localizator::GetLanguage(), engine::SystemLanguage::English);
    window->Lang();
    EXPECT_EQ(Localizator::GetLanguage(), engine::SystemLanguage::Russian);
    EXPECT_EQ(window->LangText->GetText(), "RU");
    // Kept for the next run, and the hangar is what loads next.
    Localizator::ResetForTests();
    // The device is still German, so Russian after the reset can only come from the stored choice.
    EXPECT_EQ(Localizator::GetLanguage(), engine::SystemLanguage::Russian);
    EXPECT_EQ(StaticData::CurrentScene, "Hungar");
}

// Russian as either the device's or the game's language is enough for VK; the button falls to
// Facebook only when neither is Russian.
TEST_F(SettingsWindowTest, TheSocialButtonOpensVKForPlayersWhoReadRussianAndFacebookForOthers) {
    const auto& settings = Korvalde::Content::Settings::Current();
    const struct {
        engine::SystemLanguage device;
        engine::SystemLanguage game;
        bool vk;
    } cases[] = {
        {engine::SystemLanguage::Russian, engine::SystemLanguage::English, true},
        {engine::SystemLanguage::English, engine::SystemLanguage::Russian, true},
        {engine::SystemLanguage::English, engine::SystemLanguage::English, false},
        {engine::SystemLanguage::German, engine::SystemLanguage::German, false},
    };
    for (const auto& c : cases) {
        SetDevice(c.device, 1024);
        // Both languages are set before the copy is made, and no frame runs before the checks, so
        // the button must have chosen by the end of Instantiate.
        Localizator::SwitchLanguage(c.game);
        engine::Node* copy = engine::Resources::Get().Instantiate(SettingsWindow::TemplateName);
        auto* button = copy->GetComponentInChildren<VKButton>(true);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isRussian, c.vk);
        EXPECT_EQ(button->iconImage->GetSprite(), c.vk ? button->vkIcon : button->fbIcon);
        button->ShowVKGroup();
        // The list of opened addresses grows over the cases, so the last entry is the one this tap
        // added.
        EXPECT_EQ(engine::Application::OpenedURLs().back(),
                  c.vk ? settings.VKPageAddress : settings.FacebookPageAddress);
        engine::DestroyImmediate(copy);
    }
}

// The quality window takes the place of the settings, which are hidden and not destroyed; Back
// hides it and shows the same settings window again. Frames run after each move, before visibility
// is read.
TEST_F(SettingsWindowTest, MoreGamesOpensTheStoreSearchAndTheQualityWindowReturnsToTheSettings) {
    SettingsWindow* window = Open();
    window->MoreGames();
    EXPECT_EQ(engine::Application::OpenedURLs().back(), Korvalde::Content::Settings::Current().MoreGamesAddress);

    window->ShowQuality();
    Frames(30);
    ASSERT_NE(QualityWindow::Instance(), nullptr);
    EXPECT_TRUE(QualityWindow::Instance()->GetNode()->ActiveInHierarchy());
    EXPECT_FALSE(window->GetNode()->ActiveInHierarchy());
    QualityWindow::Instance()->Back();
    Frames(30);
    EXPECT_FALSE(QualityWindow::Instance()->GetNode()->ActiveInHierarchy());
    EXPECT_TRUE(window->GetNode()->ActiveInHierarchy());
}

}  // namespace
}  // namespace profiletest
