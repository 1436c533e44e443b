/*
 * Acts as a thin view over the sound manager and the localisation. The static Show finds or makes
 * one window, keeps it in `instance`, redraws it and reveals it, while Hide only conceals the
 * window already registered. The sound and music handlers write the new level first and then draw
 * from what the manager reports, so the icons follow the level really in force. Show and Hide both
 * prefer the animator that Awake picked up and fall back to switching the node on and off.
 */
#include "game/hangar/settings/SettingsWindow.h"

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/persistent/LoadLevel.h"
#include "game/battle/persistent/StaticController.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/StaticData.h"
#include "game/core/settings/Settings.h"
#include "game/core/sound/SoundManager.h"
#include "game/interface/IElementAnimator.h"
#include "game/shared/QualityWindow.h"

ENGINE_REGISTER_COMPONENT(SettingsWindow)

SettingsWindow::SettingsWindow(const SettingsWindow&) = default;

namespace {

bool IsRussian() {
    return Localizator::GetLanguage() == engine::SystemLanguage::Russian;
}

}  // namespace

void SettingsWindow::Awake() {
    instance.Reset(this);
    if (TestObject) TestObject->SetActive(false);
    if (auto* animator = GetNode()->GetComponent<IElementAnimator>()) {
        // The reference holds a component, so the interface is cast across here and cast back in
        // Animator(). An animator that is not a component gives null, and the window then falls
        // back to plain switching.
        _animator.Reset(dynamic_cast<engine::Component*>(animator));
        animator->Init(false);
    }
}

void SettingsWindow::OnDestroy() {
    // Another copy being destroyed must not unregister the window in use.
    if (instance == this) instance.Reset();
}

IElementAnimator* SettingsWindow::Animator() {
    return dynamic_cast<IElementAnimator*>(_animator.Get());
}

void SettingsWindow::Show() {
    if (!instance) {
        SettingsWindow* window = engine::FindObjectOfType<SettingsWindow>(true);
        if (!window)
            if (engine::Node* copy = engine::Resources::Get().Instantiate(TemplateName))
                window = copy->GetComponentInChildren<SettingsWindow>(true);
        if (!window) return;
        // Registered here as well as in Awake, because the lines below use `instance` at once and
        // the window may not have been through Awake yet.
        instance.Reset(window);
    }
    // Drawn before it is revealed, so it does not appear with old levels or an old language.
    instance->Draw();
    if (IElementAnimator* animator = instance->Animator())
        animator->Show();
    else
        instance->GetNode()->SetActive(true);
}

void SettingsWindow::Hide() {
    if (!instance) return;
    if (IElementAnimator* animator = instance->Animator())
        animator->Hide(nullptr);
    else
        instance->GetNode()->SetActive(false);
}

void SettingsWindow::Draw() {
    DrawSwitch(SoundIcon.Get(), Korvalde::SoundManager::GetSoundLevel());
    DrawSwitch(MusicIcon.Get(), Korvalde::SoundManager::GetMusicLevel());
    DrawLanguage();
    if (VersionText) VersionText->SetText("Version " + engine::Application::Version());
}

void SettingsWindow::DrawSwitch(engine::ui::Image* icon, float level) const {
    if (!icon) return;
    // Any level above 0 counts as on: 0.3 shows the "on" sprite and 0 the "off" one. The music
    // icon uses the same pair of sprites.
    icon->SetSprite(level > 0.0f ? SoundOn : SoundOff);
    icon->SetColor(level > 0.0f ? ColorOn : ColorOff);
}

void SettingsWindow::DrawLanguage() {
    if (LangText) LangText->SetText(IsRussian() ? "RU" : "EN");
}

void SettingsWindow::Back() {
    Hide();
}

void SettingsWindow::Sound() {
    // The switch knows only 0 and 1: a level of 0.4 goes to 0, and the next press gives 1, not
    // 0.4.
    Korvalde::SoundManager::SetSoundLevel(Korvalde::SoundManager::GetSoundLevel() > 0.0f ? 0.0f : 1.0f);
    DrawSwitch(SoundIcon.Get(), Korvalde::SoundManager::GetSoundLevel());
}

void SettingsWindow::Music() {
    Korvalde::SoundManager::SetMusicLevel(Korvalde::SoundManager::GetMusicLevel() > 0.0f ? 0.0f : 1.0f);
    DrawSwitch(MusicIcon.Get(), Korvalde::SoundManager::GetMusicLevel());
}

void SettingsWindow::Lang() {
    // Only English leads to Russian; any other language leads to English.
    Localizator::SwitchLanguage(Localizator::GetLanguage() == engine::SystemLanguage::English
                                    ? engine::SystemLanguage::Russian
                                    : engine::SystemLanguage::English);
    DrawLanguage();
    StaticData::Save();
    StaticData::CurrentScene = "Hungar";
    if (StaticController::LoadLevel) StaticController::LoadLevel->LoadScene();
}

void SettingsWindow::MoreGames() {
    engine::Application::OpenURL(Korvalde::Content::Settings::Current().MoreGamesAddress);
}

void SettingsWindow::ShowQuality() {
    // The callback is the static Show and captures nothing, so it can find or make a window even
    // if this one is gone by then.
    QualityWindow::Show([] { SettingsWindow::Show(); });
    Hide();
}
