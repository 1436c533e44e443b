/*
 * Compares the stored version with the current one and, past the tutorial, fills and opens a
 * single shared window. That window is found or made on first need and reused until it is
 * destroyed.
 */
#include "game/hangar/notices/NewInUpdateWindow.h"

#include "engine/data/Prefs.h"
#include "engine/ui/Text.h"
#include "game/core/common/Constants.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/TutorialProgress.h"

ENGINE_REGISTER_COMPONENT(NewInUpdateWindow)

void NewInUpdateWindow::GenerateWindow() {
    _instance.Reset(Generate<NewInUpdateWindow>(TemplateName));
}

void NewInUpdateWindow::Show() {
    engine::Prefs& prefs = engine::Prefs::Get();
    if (TutorialProgress::HungarStep() > 12 && prefs.GetString(ShownVersionKey, "") != Constants::LAST_VERSION) {
        if (!_instance) GenerateWindow();
        if (_instance) {
            if (_instance->Title)
                _instance->Title->SetText(Localizator::s("NewInUpdate_title") + " " + Constants::LAST_VERSION);
            if (_instance->Message)
                _instance->Message->SetText(Localizator::GetLanguage() == engine::SystemLanguage::Russian
                                                ? Constants::UPDATE_MESSAGE_RU
                                                : Constants::UPDATE_MESSAGE_EN);
            _instance->ShowWindow();
        }
    }
    // Written even when no window opened: a player at tutorial step 5 gets this version stored, so
    // on reaching step 13 the comparison finds it equal and these news stay unshown.
    prefs.SetString(ShownVersionKey, Constants::LAST_VERSION);
}

void NewInUpdateWindow::Hide() {
    HideWindow();
}

void NewInUpdateWindow::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
}
