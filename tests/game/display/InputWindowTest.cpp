// The desktop window over SDL's offscreen driver, at the program's half-size phone window: a mouse plays the stick
// and the fire buttons as a finger does.
#include "ControlsFixture.h"

#include "engine/platform/Window.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/display/PersMove.h"
#include "game/battle/display/PersMoveField.h"
#include "game/battle/display/ShotButton.h"

#include <cstdlib>
#include <memory>

namespace {

using Kind = engine::Window::PostedEvent::Kind;

// Sends mouse events through a real window object to the display's controls. Posted events wait in
// the window until PumpEvents, so a test sees their effect only after pumping.
class InputWindowTest : public testsupport::ControlsTest {
protected:
    InputWindowTest() {
        // The driver must be chosen before the window opens, because SDL reads the variable when
        // its video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = engine::Window::Open("test", 540, 960);
    }
    std::unique_ptr<engine::Window> window;

    // Window pixels count from the top-left.
    static engine::Vector2 WindowPoint(const engine::Vector2& screen) {
        // Screen points count y from the bottom, so the height is turned over: at 960 pixels, y =
        // 100 becomes 860.
        return {screen.x, static_cast<float>(engine::Screen::Height()) - screen.y};
    }
    void Post(Kind kind, engine::Vector2 screen) { window->Post({kind, WindowPoint(screen)}); }
    static engine::Vector2 Centre(engine::Component* widget) {
        return engine::ui::RectTransform::Find(*widget->GetNode())->ScreenCenter();
    }
};

TEST_F(InputWindowTest, TheMouseDragsTheStickAndHoldsAFireButton) {
    ASSERT_TRUE(window);
    ASSERT_TRUE(display);
    Frames(1);
    PersMove* stick = display->MoveControl.Get();
    const engine::Vector2 press = Centre(stick->GetNode()->Parent()->GetComponent<PersMoveField>());
    Post(Kind::MouseDown, press);
    Post(Kind::MouseMove, press + engine::Vector2(0.0f, 30.0f));
    // The drag goes far past the stick's reach, yet the direction stays at length 1.
    Post(Kind::MouseMove, press + engine::Vector2(0.0f, 200.0f));
    window->PumpEvents();
    EXPECT_TRUE(stick->isUse());
    EXPECT_NEAR(stick->Direction.x, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(stick->Direction.y, 1.0f);
    Post(Kind::MouseUp, press + engine::Vector2(0.0f, 200.0f));
    window->PumpEvents();
    EXPECT_EQ(stick->Direction, engine::Vector2(0.0f));

    ShotButton* fire = display->SpecialShot.Get();
    fire->Init([] { return 1.0f; }, [] {}, nullptr);
    Post(Kind::MouseDown, Centre(fire));
    // Press and release are pumped separately; in one pump the held state could not be observed.
    window->PumpEvents();
    EXPECT_TRUE(fire->isPressed());
    Post(Kind::MouseUp, Centre(fire));
    window->PumpEvents();
    EXPECT_FALSE(fire->isPressed());
    window->Present();
}

}  // namespace
