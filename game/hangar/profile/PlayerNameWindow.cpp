/*
 * Gives the profile its name and region and lets the player edit them. Init fills in a missing
 * name, and Show loads the profile into the flag and the input field. CheckInputLenght and Accept
 * both judge the text through TypedName, so the button state and the final check follow one rule.
 * Accept is where a typed name reaches the profile, is saved and may be uploaded.
 */
#include "game/hangar/profile/PlayerNameWindow.h"

#include "engine/core/Node.h"
#include "engine/platform/Device.h"
#include "engine/text/CaseMapping.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/StaticData.h"
#include "game/core/player/TutorialProgress.h"
#include "game/core/server/DataBaseManager.h"
#include "game/hangar/bars/HungarTopBar.h"
#include "game/hangar/profile/FlagsMenu.h"
#include "game/hangar/profile/NameGenerator.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/ScreenController.h"
#include "game/shared/CountryFlagsList.h"
#include "game/shared/PlayerNameText.h"

ENGINE_REGISTER_COMPONENT(PlayerNameWindow)

PlayerNameWindow::PlayerNameWindow(const PlayerNameWindow&) = default;

namespace {

// The hangar tutorial step from which the profile goes to the server.
constexpr int32_t UploadFromStep = 13;

// A missing input field counts as an empty name, which is too short to accept.
std::string TypedName(const engine::ui::InputField* input) {
    return PlayerNameText::Clean(input ? input->GetText() : std::string());
}

}  // namespace

void PlayerNameWindow::CheckPlayerRegion() {
    // A reference, so the assignments below write straight into the profile.
    std::string& region = StaticData::PlayerParams.Region;
    if (!region.empty()) return;
    const std::string code =
        engine::text::ToLower(CountryFlagsList::GetCountryByLang(engine::Device::GetSystemLanguage()));
    // The language's country is taken only if the flag list knows it; otherwise the region would
    // have no flag to draw.
    if (CountryFlagsList::GetFlagInfo(code))
        region = code;
    else
        region = Localizator::GetLanguage() == engine::SystemLanguage::Russian ? "ru" : "us";
}

void PlayerNameWindow::Init() {
    AbstractScreen::Init();
    if (StaticData::PlayerParams.Name.empty()) {
        CheckPlayerRegion();
        StaticData::PlayerParams.Name = PlayerNameText::Clean(NameGenerator::GetName());
    }
}

void PlayerNameWindow::Show(const Korvalde::UI::ScreenArgs& args) {
    if (FlagsMenu) {
        FlagsMenu->Init(false);
        FlagsMenu->InstantHide();
    }
    CheckPlayerRegion();
    RefreshFlag();
    if (InputField) {
        const std::string& name = StaticData::PlayerParams.Name;
        // A name generated here is only a suggestion in the field; the profile keeps its own until
        // Accept. The text is set without notifying, so the length check is called explicitly
        // below.
        InputField->SetTextWithoutNotify(name.empty() ? NameGenerator::GetName() : name);
    }
    CheckInputLenght();
    AbstractScreen::Show(args);
}

void PlayerNameWindow::CheckInputLenght() {
    // Counted on the cleaned text: two characters bring up the warning, three enable the button.
    const bool longEnough = PlayerNameText::Length(TypedName(InputField.Get())) >= MinNameLength;
    if (WarningText) WarningText->GetNode()->SetActive(!longEnough);
    if (Button) Button->interactable(longEnough);
}

void PlayerNameWindow::Accept() {
    const std::string name = TypedName(InputField.Get());
    // Checked again here, so a call that does not come through the button cannot store a short
    // name.
    if (PlayerNameText::Length(name) < MinNameLength) return;
    StaticData::PlayerParams.Name = name;
    if (InputField) InputField->SetTextWithoutNotify(name);
    Korvalde::UI::ScreenController::GoBack();
    // Shown again, the top bar shows the new name.
    Korvalde::UI::ScreenController::Show<HungarTopBar>();
    StaticData::Save();
    // At step 12 the name is only saved locally; from step 13 on it is also sent.
    if (TutorialProgress::HungarStep() >= UploadFromStep) DataBaseManager::SendPlayerInfo();
}

void PlayerNameWindow::ShowFlagMenu() {
    if (FlagsMenu) FlagsMenu->Show(this);
}

void PlayerNameWindow::RefreshFlag() {
    if (FlagImage) FlagImage->SetSprite(CountryFlagsList::GetFlag(StaticData::PlayerParams.Region));
}
