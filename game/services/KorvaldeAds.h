#pragma once

#include "engine/core/Component.h"
#include "engine/core/RunTimeState.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Korvalde {

class KorvaldeButton;

// The native bridge of the advertising layer: the native part calls these operations by the object's name
// (GAME_OBJECT_NAME). In this build only the two message readers do anything.
class KorvaldeAds : public engine::Component {
public:
    static constexpr const char* GAME_OBJECT_NAME = "KorvaldeAds";
    // The largest button image the bridge decodes. The text comes from outside the game; a larger one is refused
    // before it is decoded.
    static constexpr std::size_t MaxButtonImageBytes = 1024 * 1024;

    bool showOnStart = false;
    bool dummyAdShow = false;
    // Would take the buttons the native part sends; LoadButton, which sets it, does nothing, so it stays empty.
    engine::RunTimeState<std::function<void(const KorvaldeButton&)>> buttonCallback;
    engine::RunTimeState<std::vector<std::function<void()>>> OnAdClosed;

    bool isAdReady() const { return true; }

    void MessageHandler(const std::string& message);
    void ButtonReceiver(const std::string& buttonData);

    void Init(const std::string& /*sdkToken*/) {}
    void LoadButton(std::function<void(const KorvaldeButton&)> /*callback*/) {}
    void RunButtonAction() {}
    void SetPersonalizedAds(bool /*enabled*/) {}
    void ShowAd() {}
    void SendEvent(const std::string& /*name*/) {}
    void SendEvent(const std::string& /*name*/, const std::string& /*p1*/) {}
    void SendEvent(const std::string& /*name*/, const std::string& /*p1*/, const std::string& /*p2*/) {}
    void SendEvent(const std::string& /*name*/, const std::string& /*p1*/, const std::string& /*p2*/,
                   const std::string& /*p3*/) {}
    void SendEvent(const std::string& /*name*/, const std::string& /*p1*/, const std::string& /*p2*/,
                   const std::string& /*p3*/, const std::string& /*p4*/) {}
};

}  // namespace Korvalde
