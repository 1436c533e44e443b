#include "game/hangar/notices/UpdateAvaible.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"
#include "game/core/server/DataBaseManager.h"
#include "game/core/settings/Settings.h"

ENGINE_REGISTER_COMPONENT(UpdateAvaible)

namespace {
// The version check of the server client opens this notice.
const bool registered = (DataBaseManager::showUpdateNotice = &UpdateAvaible::ShowStatic, true);
}  // namespace

void UpdateAvaible::GenerateWindow() {
    if (instance) return;
    instance.Reset(Generate<UpdateAvaible>(TemplateName));
    if (instance) return;
    // Even without its picture a locked notice must stop the game from going on, so it stands as a bare object.
    engine::Log::Error(std::string("UpdateAvaible: no template ") + TemplateName);
    instance.Reset(engine::Node::Create("UpdateAvaible")->AddComponent<UpdateAvaible>());
}

void UpdateAvaible::ShowStatic(bool locked) {
    GenerateWindow();
    instance->locked = locked;
    if (instance->message)
        instance->message->SetText(
            Localizator::s(locked ? "update_avaible_message" : "update_avaible_message_continue"));
    if (instance->continueButton) instance->continueButton->SetActive(!locked);
    instance->ShowWindow();
}

void UpdateAvaible::ToMarket() {
    engine::Application::OpenURL(Korvalde::Content::Settings::Current().StorePageAddress);
}

void UpdateAvaible::Hide() {
    HideWindow();
}

void UpdateAvaible::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}
