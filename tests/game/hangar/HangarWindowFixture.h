#pragma once

#include "tests/game/match/BattleScenarioFixture.h"

#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/platform/Device.h"
#include "engine/platform/Window.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/Png.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/RectTransform.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/server/DataBasePing.h"
#include "game/core/server/GameCenterManager.h"
#include "game/hangar/bars/HungarBottomBar.h"
#include "game/hangar/bars/HungarTopBar.h"
#include "game/hangar/levelups/ExperienceWindow.h"
#include "game/hangar/notices/NewInUpdateWindow.h"
#include "game/hangar/shops/ShopWindowPurchasesList.h"
#include "game/interface/ScreenController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace hangarwindow {

// A returning player's hangar in the program's desktop window (SDL's offscreen driver, at the half-size phone
// window), clicked with the mouse at the places the laid-out interface puts its buttons.
class HangarWindowTest : public testsupport::BattleScenarioTest {
protected:
    HangarWindowTest() {
        ExperienceWindow::ResetForTests();
        Korvalde::UI::ScreenController::ResetForTests();
        engine::DeviceInfo info = engine::Device::ReadHost();
        info.systemLanguage = engine::SystemLanguage::English;
        engine::Device::SetInfo(info);
        StaticData::PlayerParams.Name = "Returning";
        StaticData::PlayerParams.Region = "us";
        // Far enough on for the mission choice to offer more than the first arena, with a full tank and some money.
        StaticData::PlayerParams.Level = 5;
        PlayerInfo::Set(PlayerInfo::Param::Fuel, 12.0f);
        PlayerInfo::Set(PlayerInfo::Param::Money, 1500.0f);
        PlayerInfo::Set(PlayerInfo::Param::PremiumMoney, 20.0f);
        // As the start-up does: the shops' packs.
        ShopWindowPurchasesList::Init();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = engine::Window::Open("test", 540, 960);
    }
    ~HangarWindowTest() override {
        window.reset();
        DataBasePing::ResetForTests();
        GameCenterManager::ResetForTests();
        ExperienceWindow::ResetForTests();
        Korvalde::UI::ScreenController::ResetForTests();
    }

    // Loads the hangar and waits until its bars are up and settled; the what's-new notice of a player's first visit
    // of this version is clicked away.
    bool EnterHangar() {
        if (!engine::SceneManager::LoadScene("Hungar")) return false;
        if (!RunUntil([] { return BarsAreBack(); }, 5.0f)) return false;
        Settle();
        if (NewInUpdateWindow* notice = NewInUpdateWindow::Instance();
            notice && notice->GetNode()->ActiveInHierarchy()) {
            if (!Click("OkButton", notice->GetNode())) return false;
            Settle();
        }
        return !NewInUpdateWindow::Instance() || !NewInUpdateWindow::Instance()->GetNode()->ActiveInHierarchy();
    }

    // The hangar's home: the bottom bar is the current screen and both bars show.
    static bool BarsAreBack() {
        auto* bottom = engine::FindObjectOfType<HungarBottomBar>();
        auto* top = engine::FindObjectOfType<HungarTopBar>();
        return bottom && top &&
               Korvalde::UI::ScreenController::GetCurrentScreen() == static_cast<Korvalde::UI::IScreen*>(bottom);
    }

    // Lets show and hide animations run out and the picture reach the window.
    bool Settle(float seconds = 1.0f) {
        for (float t = 0.0f; t < seconds; t += kFrame)
            WindowFrame();
        return true;
    }

    void WindowFrame() {
        window->PumpEvents();
        Frame();
        window->Present();
    }

    // Every active widget of that name, searched under `scope` (everywhere when none).
    static std::vector<engine::ui::RectTransform*> Widgets(const std::string& name, engine::Node* scope = nullptr) {
        std::vector<engine::ui::RectTransform*> found;
        for (auto* rect : engine::FindObjectsOfType<engine::ui::RectTransform>()) {
            if (rect->GetNode()->Name() != name) continue;
            if (scope && !IsUnder(rect->GetNode(), scope)) continue;
            found.push_back(rect);
        }
        return found;
    }

    static bool IsUnder(const engine::Node* node, const engine::Node* scope) {
        for (; node; node = node->Parent())
            if (node == scope) return true;
        return false;
    }

    // Window pixels count from the top-left, the screen from the bottom-left.
    static engine::Vector2 WindowPoint(const engine::Vector2& screen) {
        return {screen.x, static_cast<float>(engine::Screen::Height()) - screen.y};
    }

    // A mouse click at the middle of the one active widget of that name; false when there is not exactly one.
    bool Click(const std::string& name, engine::Node* scope = nullptr) {
        const auto widgets = Widgets(name, scope);
        EXPECT_EQ(widgets.size(), 1u) << "widgets named " << name;
        if (widgets.size() != 1) return false;
        const engine::Vector2 at = WindowPoint(widgets.front()->ScreenCenter());
        using Kind = engine::Window::PostedEvent::Kind;
        window->Post({Kind::MouseMove, at});
        window->Post({Kind::MouseDown, at});
        WindowFrame();
        window->Post({Kind::MouseUp, at});
        WindowFrame();
        return true;
    }

    // The share of the pixels inside `rect` that differ from `before`.
    static float ChangedShare(const engine::PixelBuffer& before, const engine::ui::RectTransform& rect) {
        const engine::PixelBuffer& now = engine::ScreenCapture::ReadScreen();
        const auto corners = rect.GetWorldCorners();
        const int x0 = std::max(0, static_cast<int>(corners[0].x)), y0 = std::max(0, static_cast<int>(corners[0].y));
        const int x1 = std::min(now.Width(), static_cast<int>(corners[2].x));
        const int y1 = std::min(now.Height(), static_cast<int>(corners[2].y));
        if (x1 <= x0 || y1 <= y0 || before.Width() != now.Width() || before.Height() != now.Height()) return 0.0f;
        int changed = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (!(before.Get(x, y) == now.Get(x, y))) ++changed;
        return static_cast<float>(changed) / static_cast<float>((x1 - x0) * (y1 - y0));
    }

    // With HANGAR_WINDOW_SHOTS naming a folder, the screen as it stands goes there as `<name>.png` to be looked at.
    static void Snapshot(const std::string& name) {
        const char* folder = std::getenv("HANGAR_WINDOW_SHOTS");
        if (!folder || !*folder) return;
        std::filesystem::create_directories(folder);
        engine::Png::WriteFile(std::filesystem::path(folder) / (name + ".png"), engine::ScreenCapture::ReadScreen(),
                               false);
    }

    static std::vector<std::string> Errors(const engine::LogCapture& capture) {
        std::vector<std::string> errors;
        for (const auto& line : capture.Lines())
            if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
        return errors;
    }

    std::unique_ptr<engine::Window> window;
};

}  // namespace hangarwindow
