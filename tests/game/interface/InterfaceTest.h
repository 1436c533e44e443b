#pragma once

#include "EngineFixture.h"
#include "engine/core/Node.h"
#include "engine/platform/Device.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/common/Localizator.h"
#include "game/core/sound/SoundManager.h"
#include "game/core/common/Timer.h"
#include "game/interface/ScreenController.h"

#include <string>

namespace interfacetest {

// A portrait phone screen in English, with no timer, sound request or navigation state left from another test.
class InterfaceTest : public testsupport::EngineTest {
protected:
    InterfaceTest() {
        engine::Screen::SetResolution(1080, 1920, true);
        engine::DeviceInfo info = engine::Device::ReadHost();
        info.systemLanguage = engine::SystemLanguage::English;
        engine::Device::SetInfo(info);
        Localizator::ResetForTests();
        Reset();
    }
    ~InterfaceTest() override { Reset(); }

    // An overlay canvas at scale 1 (canvas units are pixels), or scaled from a reference resolution.
    engine::ui::RectTransform* MakeCanvas(const std::string& name = "Canvas") {
        auto* rect = engine::ui::RectTransform::Create(name);
        rect->GetNode()->AddComponent<engine::ui::Canvas>();
        return rect;
    }
    engine::ui::RectTransform* MakeScaledCanvas(engine::Vector2 reference, float match) {
        auto* rect = engine::ui::RectTransform::Create("ScaledCanvas");
        auto* scaler = rect->GetNode()->AddComponent<engine::ui::CanvasScaler>();
        scaler->SetUiScaleMode(engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution(reference);
        scaler->SetMatchWidthOrHeight(match);
        rect->GetNode()->AddComponent<engine::ui::Canvas>();
        return rect;
    }
    // A rectangle of that size at that anchored position, anchored and pivoted at its parent's centre.
    engine::ui::RectTransform* Box(engine::Node* parent, const std::string& name, engine::Vector2 position,
                                   engine::Vector2 size) {
        auto* rect = engine::ui::RectTransform::Create(name, parent);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }

    engine::ui::EventSystem& Events() { return engine::ui::EventSystem::Get(); }
    const std::vector<std::string>& Sounds() { return Korvalde::SoundManager::RequestsForTests(); }

private:
    static void Reset() {
        Timer::StopAll();
        Korvalde::SoundManager::ResetForTests();
        Korvalde::UI::ScreenController::ResetForTests();
    }
};

}  // namespace interfacetest
