/*
 * Handles two kinds of string message from the native side: a close notice that goes out to the
 * OnAdClosed listeners, and a JSON button description that becomes a KorvaldeButton for
 * buttonCallback. Text and image must both be present as strings or no button is delivered, while
 * an image that fails to load is only logged.
 */
#include "game/services/KorvaldeAds.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/io/Base64.h"
#include "game/services/KorvaldeButton.h"

#include <nlohmann/json.hpp>

#include <memory>

ENGINE_REGISTER_COMPONENT(Korvalde::KorvaldeAds)

namespace Korvalde {

namespace {

// Base64 of MaxButtonImageBytes, padding included.
constexpr std::size_t MaxImageTextLength = (KorvaldeAds::MaxButtonImageBytes + 2) / 3 * 4;

bool LoadButtonImage(engine::Texture2D& texture, const std::string& text) {
    // With a limit of 1048576 bytes the bound is (1048576 + 2) / 3 * 4 = 1398104 characters; a
    // longer text is turned away before any decoding memory is spent on it.
    if (text.size() > MaxImageTextLength) return false;
    try {
        const std::vector<uint8_t> bytes = engine::io::Base64::Decode(text);
        return texture.LoadImage(bytes);
    } catch (const engine::io::Base64Error&) {
        return false;
    }
}

}  // namespace

void KorvaldeAds::MessageHandler(const std::string& message) {
    if (message == "ad_closed") {
        // A copy: a listener may add or remove listeners.
        const std::vector<std::function<void()>> listeners = *OnAdClosed;
        for (const auto& listener : listeners)
            if (listener) listener();
        return;
    }
    engine::Log::Error("Unhandled message : " + message);
}

void KorvaldeAds::ButtonReceiver(const std::string& buttonData) {
    // With exceptions switched off, malformed text gives a discarded value, which is no object
    // either, so both cases end in the branch below.
    const nlohmann::json data = nlohmann::json::parse(buttonData, nullptr, false);
    if (!data.is_object()) {
        engine::Log::Error("Error decode json");
        return;
    }
    KorvaldeButton button;
    const auto text = data.find("text");
    if (text == data.end() || !text->is_string()) {
        engine::Log::Error("ButtonText Parse Error");
        return;
    }
    button.Text = text->get<std::string>();
    const auto image = data.find("image");
    if (image == data.end() || !image->is_string()) {
        engine::Log::Error("ButtonImage Parse Error");
        return;
    }
    // The 1x1 texture is a placeholder, so the button carries a texture object even when the load
    // below fails.
    button.Texture = std::make_shared<engine::Texture2D>(1, 1, engine::TextureFormat::ARGB32);
    if (!LoadButtonImage(*button.Texture, image->get_ref<const std::string&>()))
        engine::Log::Error("ButtonImage Load Error");
    // The button can outlive this component, so its action holds a Ref and tests it on each tap.
    button.Action = [self = engine::Ref<KorvaldeAds>(this)] {
        if (self) self->RunButtonAction();
    };
    if (*buttonCallback) (*buttonCallback)(button);
}

}  // namespace Korvalde
