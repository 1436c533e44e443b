/*
 * Settles the language question once in Awake and lets that one flag pick both the icon and the
 * page opened, so the two match.
 */
#include "game/hangar/settings/VKButton.h"

#include "engine/core/Application.h"
#include "engine/platform/Device.h"
#include "engine/ui/Image.h"
#include "game/core/common/Localizator.h"
#include "game/core/settings/Settings.h"

ENGINE_REGISTER_COMPONENT(VKButton)

VKButton::VKButton(const VKButton&) = default;

void VKButton::Awake() {
    // Either source being Russian is enough. A language switch after Awake does not change the
    // flag.
    isRussian = engine::Device::GetSystemLanguage() == engine::SystemLanguage::Russian ||
                Localizator::GetLanguage() == engine::SystemLanguage::Russian;
    if (iconImage) iconImage->SetSprite(isRussian ? vkIcon : fbIcon);
}

void VKButton::ShowVKGroup() {
    const auto& settings = Korvalde::Content::Settings::Current();
    engine::Application::OpenURL(isRussian ? settings.VKPageAddress : settings.FacebookPageAddress);
}
