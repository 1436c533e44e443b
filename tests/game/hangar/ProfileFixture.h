#pragma once

#include "GameDataFixture.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/platform/Device.h"
#include "engine/render/Screen.h"
#include "game/content/ProfileTemplates.h"
#include "game/core/common/Localizator.h"
#include "game/core/sound/SoundManager.h"
#include "game/interface/InterfaceTemplates.h"
#include "game/interface/ScreenController.h"
#include "game/shared/CountryFlagsList.h"
#include "game/shared/QualityWindow.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace profiletest {

// The game's data over a copy of the assets, the profile templates registered, a portrait phone screen, an English
// device with 1024 MB of graphics memory, and the flag table and quality window as at the start of a run.
class ProfileTest : public testsupport::GameDataTest {
protected:
    ProfileTest() {
        engine::Screen::SetResolution(1080, 1920, true);
        SetDevice(engine::SystemLanguage::English, 1024);
        Reset();
        Korvalde::Content::RegisterProfileTemplates(engine::Resources::Get());
        Korvalde::UI::RegisterInterfaceTemplates(Rt());
    }
    ~ProfileTest() override { Reset(); }

    static void SetDevice(engine::SystemLanguage language, int graphicsMemory) {
        engine::DeviceInfo info = engine::Device::ReadHost();
        info.systemLanguage = language;
        info.graphicsMemorySize = graphicsMemory;
        engine::Device::SetInfo(info);
    }
    // Replaces a text resource of the copied assets ("<assets>/<name>.txt").
    static void WriteText(const std::string& name, const std::string& text) {
        const auto file = engine::Resources::Get().AssetsDir() / (name + ".txt");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    static void RemoveText(const std::string& name) {
        std::filesystem::remove(engine::Resources::Get().AssetsDir() / (name + ".txt"));
    }

    // The screen controller of a hangar-like test scene, its first screen the framework's example screen.
    Korvalde::UI::ScreenController* StartController() {
        engine::Node* node = engine::Node::Create("ScreenController");
        node->SetActive(false);
        auto* controller = node->AddComponent<Korvalde::UI::ScreenController>();
        node->SetActive(true);
        Frames(2);
        return controller;
    }
    void PressBack() {
        engine::Input::PressKey(engine::KeyCode::Escape);
        Frames(1);
    }

private:
    static void Reset() {
        CountryFlagsList::ResetForTests();
        QualityWindow::ResetForTests();
        Korvalde::SoundManager::ResetForTests();
        Korvalde::UI::ScreenController::ResetForTests();
    }
};

}  // namespace profiletest
