/*
 * Connects an SDL window to the engine in both directions. PumpEvents takes SDL's queue and turns
 * each event into pointer touches, key presses, text for the focused input field or a quit;
 * Present copies the software-drawn screen into a texture and stretches that over the window. Post
 * puts made-up events into the same queue, so they go through the same handling as real ones. Open
 * must succeed before any of this, as it alone creates the Impl that holds the SDL objects.
 */
#include "engine/platform/Window.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace engine {

namespace {
// SDL pumps the desktop's message bus while it polls; only SDL's own work is kept out of leak reports.
bool PollSystemEvent(SDL_Event& e) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler systemLibraries;
#endif
    return SDL_PollEvent(&e) != 0;
}

// The keys the game reads as held, by the desktop's key symbol.
std::optional<KeyCode> HeldKey(SDL_Keycode symbol) {
    // Symbols follow the keyboard layout, so the key that types "q" counts, wherever it sits.
    switch (symbol) {
        case SDLK_q:
            return KeyCode::Q;
        case SDLK_w:
            return KeyCode::W;
        case SDLK_e:
            return KeyCode::E;
        default:
            return std::nullopt;
    }
}
// Window.h writes these symbols as plain numbers so that it needs no SDL header; the build stops
// here if one of them differs from SDL's.
static_assert(Window::Keys::Backspace == SDLK_BACKSPACE && Window::Keys::Return == SDLK_RETURN &&
              Window::Keys::Delete == SDLK_DELETE && Window::Keys::Home == SDLK_HOME && Window::Keys::End == SDLK_END &&
              Window::Keys::Left == SDLK_LEFT && Window::Keys::Right == SDLK_RIGHT &&
              Window::Keys::LeftShift == SDLK_LSHIFT && Window::Keys::RightShift == SDLK_RSHIFT);

// Keys that edit without Ctrl. SelectAll is missing because it comes from Ctrl+A, which
// EditKeyDown handles itself.
std::optional<ui::InputField::EditKey> EditKeyOf(SDL_Keycode symbol) {
    using Key = ui::InputField::EditKey;
    switch (symbol) {
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Submit;
        default:
            return std::nullopt;
    }
}
}  // namespace

// Owns the SDL objects and keeps their types out of the header. Any of the pointers may be null,
// since Open can give up halfway.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // The size the texture was made with; Present makes a new one when the screen's size no longer
    // matches.
    int textureWidth = 0, textureHeight = 0;
    // True between a left press that was passed on and its release, so a release without such a
    // press is dropped.
    bool mouseDown = false;

    ~Impl() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan::ScopedDisabler systemLibraries;  // as in Open
#endif
        // The order matters: a renderer takes its textures with it when destroyed, so the texture
        // goes first, and SDL_Quit comes after everything that still needs SDL.
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height) {
#if defined(__SANITIZE_ADDRESS__)
    // The desktop libraries SDL loads for its video (message bus, input methods) keep allocations for the process's
    // life; they are not ours to free.
    __lsan::ScopedDisabler systemLibraries;
#endif
    // Touches stay touches and the mouse stays the mouse: no synthesised copies of one as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // No Impl exists yet, so a failure here returns without SDL_Quit. It is also where a missing
    // SDL library shows up, with SDL_GetError giving the loader's reason.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Window: no display: ") + SDL_GetError());
        return nullptr;
    }
    // From here on each early return destroys what has been created so far through Impl's
    // destructor.
    auto impl = std::make_unique<Impl>();
    impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                    SDL_WINDOW_RESIZABLE);
    // The picture is drawn in software anyway; copying it to the window needs no graphics driver.
    if (impl->window) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    // One test covers both failures, as without a window the renderer stays null too. The message
    // is built before Impl's destructor makes further SDL calls.
    if (!impl->renderer) {
        Log::Error(std::string("Window: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    // The desktop may give another size than the one asked for, so the real one is read back
    // before it becomes the screen's resolution.
    SDL_GetWindowSize(impl->window, &width, &height);
    Screen::SetResolution(width, height, false);
    // Typed text arrives as text events (UTF-8), whichever keyboard layout made it.
    SDL_StartTextInput();
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
Window::~Window() = default;

Vector2 Window::ToScreen(float windowX, float windowY) const {
    // The picture is stretched over the whole window, so a window pixel stands for the screen pixel under it at
    // whatever resolution the screen has (the graphics settings lower it). The desktop counts from the top-left, the
    // screen from the bottom-left.
    int width = 0, height = 0;
    SDL_GetWindowSize(impl_->window, &width, &height);
    // For a window of 800x600 and a screen of 400x300 both factors are 0.5, so window point (200,
    // 150) becomes (100, 300 - 75 = 225). A size of zero gives factor 1 instead of a division by
    // zero.
    const float sx = width > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(width) : 1.0f;
    const float sy = height > 0 ? static_cast<float>(Screen::Height()) / static_cast<float>(height) : 1.0f;
    return {windowX * sx, static_cast<float>(Screen::Height()) - windowY * sy};
}

// Gives the small pointer id that stands for SDL's finger id. An unknown finger gets a new id only
// with allocate set, else -1.
int Window::PointerForFinger(int64_t finger, bool allocate) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    // The lowest id no finger holds now, as touch screens number their touches.
    int id = 1;
    // Ids start at 1 because 0 is the mouse. With fingers 1 and 2 down, lifting the first frees 1
    // for the next touch.
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; }))
        ++id;
    fingers_[finger] = id;
    return id;
}

// Empties the queue in one call, handling events in the order they came, so a press and its
// release in the same batch both reach the engine.
void Window::PumpEvents() {
    ui::EventSystem& events = ui::EventSystem::Get();
    SDL_Event e;
    while (PollSystemEvent(e)) {
        switch (e.type) {
            case SDL_QUIT:
                // The runtime is told to quit once, however many close events arrive.
                if (!closed_) {
                    closed_ = true;
                    Runtime::Current().Quit();
                }
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    Screen::SetResolution(e.window.data1, e.window.data2, false);
                break;
            case SDL_KEYDOWN: {
                const SDL_Keycode symbol = e.key.keysym.sym;
                // Noted before the input field gets a chance to take the key, since the break
                // below would skip it.
                if (symbol == SDLK_LSHIFT || symbol == SDLK_RSHIFT) events.SetShiftHeld(true);
                // The held state also counts, for key events that carry no modifier bits of their
                // own, as a posted one may.
                const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0 || events.ShiftHeld();
                // A key the field took goes no further: it neither presses Escape nor counts as
                // held.
                if (EditKeyDown(symbol, shift, (e.key.keysym.mod & KMOD_CTRL) != 0)) break;
                // Auto-repeat is ignored, so holding the key down presses back once.
                if (!e.key.repeat && (symbol == SDLK_ESCAPE || symbol == SDLK_AC_BACK))
                    Input::PressKey(KeyCode::Escape);
                if (auto key = HeldKey(symbol)) Input::SetKeyHeld(*key, true);
                break;
            }
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_LSHIFT || e.key.keysym.sym == SDLK_RSHIFT) events.SetShiftHeld(false);
                // Not tied to the input field: a key held before the field got the keyboard must
                // still be released.
                if (auto key = HeldKey(e.key.keysym.sym)) Input::SetKeyHeld(*key, false);
                break;
            case SDL_TEXTINPUT:
                // Text typed while no field has the focus is dropped.
                if (ui::InputField* field = ui::InputField::Focused()) field->TypeText(e.text.text);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events that SDL makes up from touches are skipped, as the finger events
                // below already report them.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    impl_->mouseDown = true;
                    events.Touch(0).Down(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && impl_->mouseDown) {
                    impl_->mouseDown = false;
                    events.Touch(0).Up(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                }
                break;
            // Moves are passed on whether or not the button is down.
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    events.Touch(0).Move(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions of the window from the top-left, so the
                // window's size is not needed: (0.25, 0.25) on an 800x600 screen is (200, 450).
                const Vector2 at(e.tfinger.x * Screen::Width(), (1.0f - e.tfinger.y) * Screen::Height());
                // Only a finger going down gets a new id; a move or lift of a finger not seen
                // going down is dropped.
                const int id = PointerForFinger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                if (e.type == SDL_FINGERDOWN) events.Touch(id).Down(at);
                if (e.type == SDL_FINGERMOTION) events.Touch(id).Move(at);
                if (e.type == SDL_FINGERUP) {
                    events.Touch(id).Up(at);
                    // The id is freed only after the release has been delivered under it.
                    fingers_.erase(e.tfinger.fingerId);
                }
                break;
            }
            default:
                break;
        }
    }
}

bool Window::EditKeyDown(int32_t symbol, bool shift, bool ctrl) {
    ui::InputField* field = ui::InputField::Focused();
    if (!field) return false;
    // The back key leaves the field first, as a phone's back key first hides its keyboard.
    if (symbol == SDLK_ESCAPE || symbol == SDLK_AC_BACK) {
        field->DeactivateInputField();
        return true;
    }
    // With nothing selected the clipboard keeps its content, but the key still counts as taken.
    if (ctrl && (symbol == SDLK_c || symbol == SDLK_x)) {
        if (const std::string selected = field->SelectedText(); !selected.empty()) {
            SDL_SetClipboardText(selected.c_str());
            if (symbol == SDLK_x) field->PressKey(ui::InputField::EditKey::Delete);
        }
        return true;
    }
    if (ctrl && symbol == SDLK_v) {
        // The text is SDL's allocation and has to go back through SDL_free; null means there is
        // nothing to paste.
        if (char* pasted = SDL_GetClipboardText()) {
            field->TypeText(pasted);
            SDL_free(pasted);
        }
        return true;
    }
    if (ctrl && symbol == SDLK_a) {
        field->PressKey(ui::InputField::EditKey::SelectAll);
        return true;
    }
    if (auto key = EditKeyOf(symbol)) {
        field->PressKey(*key, shift);
        return true;
    }
    // Letters are typed, not held, while the field has the keyboard.
    return HeldKey(symbol).has_value();
}

void Window::Present() {
    const PixelBuffer& screen = ScreenCapture::ReadScreen();
    if (screen.Empty()) return;
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler systemLibraries;  // from here on only SDL works
#endif
    // The texture has the size of the screen, not of the window, so resolution changes replace it.
    // After a failed creation the null pointer makes the next call try again.
    if (!impl_->texture || impl_->textureWidth != screen.Width() || impl_->textureHeight != screen.Height()) {
        if (impl_->texture) SDL_DestroyTexture(impl_->texture);
        impl_->texture = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                           screen.Width(), screen.Height());
        impl_->textureWidth = screen.Width();
        impl_->textureHeight = screen.Height();
        if (!impl_->texture) return;
    }
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(impl_->texture, nullptr, &target, &pitch) != 0) return;
    // The screen keeps row 0 at the bottom; the desktop wants the top row first.
    const size_t rowBytes = static_cast<size_t>(screen.Width()) * 4;
    // SDL's rows may be longer than the picture's, so the target advances by pitch and the source
    // by rowBytes. In a picture 3 rows high, target row 0 takes source row 2 and target row 2
    // takes source row 0.
    for (int y = 0; y < screen.Height(); ++y)
        std::memcpy(static_cast<uint8_t*>(target) + static_cast<size_t>(y) * pitch,
                    screen.Bytes().data() + static_cast<size_t>(screen.Height() - 1 - y) * rowBytes, rowBytes);
    SDL_UnlockTexture(impl_->texture);
    SDL_RenderClear(impl_->renderer);
    // Null rectangles stretch the whole texture over the whole window, which is the scaling
    // ToScreen undoes for the mouse.
    SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
    SDL_RenderPresent(impl_->renderer);
}

void Window::Post(const PostedEvent& event) {
    SDL_Event e;
    // Zeroed fields count too: PumpEvents would drop a mouse event whose "which" marked it as a
    // touch, and an Escape marked as a repeat.
    SDL_zero(e);
    const int x = static_cast<int>(std::lround(event.position.x));
    const int y = static_cast<int>(std::lround(event.position.y));
    const Uint32 windowId = SDL_GetWindowID(impl_->window);
    switch (event.kind) {
        case PostedEvent::Kind::MouseDown:
        case PostedEvent::Kind::MouseUp:
            e.type = event.kind == PostedEvent::Kind::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = windowId;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = event.kind == PostedEvent::Kind::MouseDown ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
            break;
        case PostedEvent::Kind::MouseMove:
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = windowId;
            e.motion.x = x;
            e.motion.y = y;
            break;
        case PostedEvent::Kind::Escape:
            e.type = SDL_KEYDOWN;
            e.key.windowID = windowId;
            e.key.state = SDL_PRESSED;
            e.key.keysym.sym = SDLK_ESCAPE;
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            break;
        case PostedEvent::Kind::KeyDown:
        case PostedEvent::Kind::KeyUp:
            e.type = event.kind == PostedEvent::Kind::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.windowID = windowId;
            e.key.state = event.kind == PostedEvent::Kind::KeyDown ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = event.key;
            // The left-hand keys stand for both sides, since PumpEvents tests with KMOD_SHIFT and
            // KMOD_CTRL, which match either.
            e.key.keysym.mod = static_cast<Uint16>(((event.modifiers & Shift) ? KMOD_LSHIFT : 0) |
                                                   ((event.modifiers & Ctrl) ? KMOD_LCTRL : 0));
            break;
        case PostedEvent::Kind::Text:
            e.type = SDL_TEXTINPUT;
            e.text.windowID = windowId;
            // SDL carries at most 31 bytes per event; a longer text goes as several, cut between characters.
            for (size_t at = 0; at < event.text.size();) {
                // One byte of the buffer is kept for the terminating zero.
                size_t end = std::min(event.text.size(), at + sizeof(e.text.text) - 1);
                // Steps back while the next piece would start inside a UTF-8 character. With 30
                // ASCII bytes before a two-byte "é", end goes from 31 to 30 and the "é" travels
                // whole in the next event. Stopping at at + 1 keeps the loop moving even on
                // malformed text.
                while (end > at + 1 && end < event.text.size() &&
                       (static_cast<unsigned char>(event.text[end]) & 0xC0) == 0x80)
                    --end;
                // Cleared for each piece, so a short one does not end with remains of the longer
                // one before it.
                SDL_zero(e.text.text);
                std::memcpy(e.text.text, event.text.data() + at, end - at);
                SDL_PushEvent(&e);
                at = end;
            }
            // The pieces are already queued; going on to the push below would send the last one
            // twice. An empty text queues nothing.
            return;
        case PostedEvent::Kind::Close:
            e.type = SDL_QUIT;
            break;
    }
    SDL_PushEvent(&e);
}

}  // namespace engine
