/*
 * Posts synthetic mouse, key and text events to a window and checks what the widgets and the input
 * state make of them. Posted events wait until PumpEvents handles them in order. Clicks and text
 * edits show as soon as the pump returns, whereas a held letter key shows in Input only after the
 * next Tick. Window points count from the top and screen points from the bottom, so y is flipped
 * before a click is posted.
 */
#include "../ui/UiTestSupport.h"

#include "engine/core/Input.h"
#include "engine/platform/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <cstdlib>

using namespace engine;
using namespace engine::ui;

namespace {

// The window over SDL's offscreen driver: no display is needed, the events go through SDL's own queue.
class DesktopWindowTest : public uitest::UiTest {
protected:
    DesktopWindowTest() {
        // SDL picks its video driver when the video subsystem starts, so the variable has to be
        // set before the window opens.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = Window::Open("test", 360, 640);
    }
    // May be null if opening fails, which is why the tests assert it first. As a member of the
    // derived class it is destroyed before the base fixture is torn down.
    std::unique_ptr<Window> window;

    // Window coordinates count from the top-left.
    Vector2 WindowPoint(const Vector2& screen) { return {screen.x, static_cast<float>(Screen::Height()) - screen.y}; }
    void Post(Window::PostedEvent::Kind kind, Vector2 at = {0, 0}) { window->Post({kind, at}); }
};

TEST_F(DesktopWindowTest, TheWindowSizeIsTheScreenSizeAndAClickAtAButtonClicksIt) {
    ASSERT_TRUE(window);
    EXPECT_EQ(Screen::Width(), 360);
    EXPECT_EQ(Screen::Height(), 640);
    RectTransform* canvas = MakeCanvas();
    auto* button = Widget<Button>(canvas, "Ok", 100, 400, 120, 60);
    button->GetNode()->AddComponent<Image>();
    auto* other = Widget<Image>(canvas, "Elsewhere", 100, 100, 120, 60);
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    const Vector2 at = WindowPoint(RectTransform::Of(*button->GetNode()).ScreenCenter());
    Post(Window::PostedEvent::Kind::MouseMove, at);
    Post(Window::PostedEvent::Kind::MouseDown, at);
    Post(Window::PostedEvent::Kind::MouseUp, at);
    window->PumpEvents();
    EXPECT_EQ(clicks, 1);

    const Vector2 away = WindowPoint(other->GetRectTransform().ScreenCenter());
    Post(Window::PostedEvent::Kind::MouseDown, away);
    Post(Window::PostedEvent::Kind::MouseUp, away);
    window->PumpEvents();
    EXPECT_EQ(clicks, 1) << "a click elsewhere misses the button";
    window->Present();
}

// The graphics settings lower the screen's resolution while the window keeps its size: the picture is stretched over
// the window, and a click lands on what is drawn under it.
TEST_F(DesktopWindowTest, AClickHitsWhatIsDrawnUnderItAtEveryResolution) {
    ASSERT_TRUE(window);
    // The list covers the window's own size, smaller and larger pictures of the same shape, and
    // 300 x 640, which is stretched in x alone and so catches a scale shared by both axes.
    const std::pair<int, int> resolutions[] = {{360, 640}, {180, 320}, {270, 480}, {720, 1280}, {300, 640}};
    for (const auto& [width, height] : resolutions) {
        Screen::SetResolution(width, height, false);
        RectTransform* canvas = MakeCanvas();
        auto* button = Widget<Button>(canvas, "Back", 40, 200, 60, 40);
        button->GetNode()->AddComponent<Image>();
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });

        // The centre is in screen pixels and is scaled per axis to the 360 x 640 window, then
        // flipped. At 180 x 320, for example, the screen point (90, 80) becomes 90 * 360 / 180 =
        // 180 and 640 - 80 * 640 / 320 = 480.
        const Vector2 centre = RectTransform::Of(*button->GetNode()).ScreenCenter();
        const Vector2 at{centre.x * 360.0f / static_cast<float>(width),
                         640.0f - centre.y * 640.0f / static_cast<float>(height)};
        Post(Window::PostedEvent::Kind::MouseDown, at);
        Post(Window::PostedEvent::Kind::MouseUp, at);
        window->PumpEvents();
        EXPECT_EQ(clicks, 1) << width << " x " << height;
        // Each round builds its own canvas, so the old one is removed and a frame is run before
        // the next; otherwise the previous button could still be there to take the click.
        Destroy(canvas->GetNode());
        Rt().Tick(0.02f);
    }
}

TEST_F(DesktopWindowTest, EscapeIsTheBackKeyLettersAreHeldAndClosingQuits) {
    ASSERT_TRUE(window);
    Post(Window::PostedEvent::Kind::Escape);
    window->PumpEvents();
    EXPECT_TRUE(Rt().InputData().backPending) << "the back key reads as down in the next frame";
    EXPECT_FALSE(Rt().QuitRequested());

    // A letter key reads as held from the next frame until it goes up; the back key is not held.
    window->Post({Window::PostedEvent::Kind::KeyDown, {0, 0}, 'w'});
    window->PumpEvents();
    // Pumping alone does not change the held state; the tick after it does.
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    Rt().Tick(0.02f);
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::Q));
    // No new event is posted for this frame, so the key must stay held by itself until its release
    // arrives.
    Rt().Tick(0.02f);
    EXPECT_TRUE(Input::GetKey(KeyCode::W)) << "held over frames";
    window->Post({Window::PostedEvent::Kind::KeyUp, {0, 0}, 'w'});
    window->PumpEvents();
    Rt().Tick(0.02f);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));

    Post(Window::PostedEvent::Kind::Close);
    window->PumpEvents();
    EXPECT_TRUE(window->Closed());
    EXPECT_TRUE(Rt().QuitRequested());
}

TEST_F(DesktopWindowTest, TypedTextGoesToTheTappedFieldAndTheBackKeyLeavesItFirst) {
    ASSERT_TRUE(window);
    RectTransform* canvas = MakeCanvas();
    auto* field = Widget<InputField>(canvas, "Name", 20, 300, 320, 60);
    field->GetNode()->AddComponent<Image>();
    auto* shown = Widget<Text>(&RectTransform::Of(*field->GetNode()), "Text", 0, 0, 320, 60);
    shown->SetFontSize(30);
    field->SetTextComponent(shown);
    using Kind = Window::PostedEvent::Kind;
    // Sends a press and a release together, both with the same modifiers. This is the key itself
    // and not the character it would type, which travels as a separate Text event.
    auto key = [&](int32_t symbol, uint16_t modifiers = 0) {
        window->Post({Kind::KeyDown, {0, 0}, symbol, modifiers});
        window->Post({Kind::KeyUp, {0, 0}, symbol, modifiers});
    };

    // This is queued ahead of the tap, when no field has the focus, and handled in the same pump.
    // It proves that events are applied in order and that early text is not kept for later.
    window->Post({Kind::Text, {0, 0}, 0, 0, "lost"});
    const Vector2 at = WindowPoint(RectTransform::Of(*field->GetNode()).ScreenCenter());
    Post(Kind::MouseDown, at);
    Post(Kind::MouseUp, at);
    // Longer than one desktop text event holds, with two-byte characters across the cut.
    window->Post({Kind::Text, {0, 0}, 0, 0, "Жжжжжжжжжжжжжжжж whew"});
    // Backspace turns the final whew into whe. The w key that follows adds nothing, because
    // characters enter the field through Text events.
    key(Window::Keys::Backspace);
    key('w');
    window->PumpEvents();
    EXPECT_EQ(field->GetText(), "Жжжжжжжжжжжжжжжж whe") << "nothing typed before the tap arrives";
    Rt().Tick(0.02f);
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "a letter typed into the field drives nothing";

    // Select the last word with Shift and the arrows, copy it, and paste it at the start.
    key(Window::Keys::Left, Window::Shift);
    key(Window::Keys::Left, Window::Shift);
    key(Window::Keys::Left, Window::Shift);
    // Three steps to the left with Shift held have selected whe, and the copy leaves the text as
    // it was.
    key('c', Window::Ctrl);
    // Home moves the caret to the start and drops the selection, so the paste inserts whe there
    // instead of replacing the last word.
    key(Window::Keys::Home);
    key('v', Window::Ctrl);
    key(Window::Keys::End);
    window->PumpEvents();
    EXPECT_EQ(field->GetText(), "wheЖжжжжжжжжжжжжжжж whe");

    Post(Kind::Escape);
    window->PumpEvents();
    EXPECT_EQ(InputField::Focused(), nullptr) << "the back key left the field";
    EXPECT_FALSE(Rt().InputData().backPending) << "and did nothing else";
    Post(Kind::Escape);
    window->PumpEvents();
    EXPECT_TRUE(Rt().InputData().backPending) << "the next one is the back key";
    window->Present();
}

}  // namespace
