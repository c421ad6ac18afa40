/*
 * Opens an SDL window with an OpenGL 3.3 core context and turns SDL's event queue into calls on
 * the engine's input, screen and frame loop. A Video starts SDL's video and event subsystems, and
 * Window holds one as a member, so SDL is up before the window is made and goes down after it is
 * destroyed. PollEvents drives the rest: it refreshes the drawable size and the pixel scale, then
 * drains the queue, converting positions with that scale and passing keys to the two handlers. A
 * frame is drawn between PollEvents and Swap, and ReadPixels has to run before Swap.
 */
#include "platform/backend/sdl/window/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

#include "platform/input/InputState.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Screen.h"

namespace Engine::Sdl {

namespace {

// Call this straight after the call that failed: SDL keeps one message per thread, and a later SDL
// call may replace it. An empty message becomes a fixed text, so an error line never ends in
// nothing.
std::string SdlError() {
    const char* e = SDL_GetError();
    return e && *e ? e : "unknown SDL error";
}

}  // namespace

// The hints have to be set before SDL_InitSubSystem, which picks the driver. A driver named in
// SDL_VIDEODRIVER skips the display checks. If this throws, the destructor does not run.
Video::Video(bool offscreen) : _offscreen(offscreen) {
    if (offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else if (!std::getenv("SDL_VIDEODRIVER")) {
        // Without a display server SDL would fall back to drawing nowhere; say so instead. With
        // only X, skip the Wayland probe and its complaint about XDG_RUNTIME_DIR.
        const bool x11 = std::getenv("DISPLAY") != nullptr, wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
        if (!x11 && !wayland)
            throw WindowError("cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        // Only X can be present here, as having neither display has already thrown.
        if (!wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    // Fingers arrive as fingers; do not also turn them into mouse clicks (nor the reverse).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw WindowError("cannot open a window: no display (" + SdlError() + ")");
}

// SDL counts the starts of each subsystem, so ending one Video leaves SDL running for another that
// is still alive.
Video::~Video() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

Window::Window(const WindowOptions& options) : _video(options.offscreen), _followFocus(options.followFocus) {
    // SDL reads these attributes when it creates the window and the context, so they come before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!_window) throw WindowError("cannot open a window: " + SdlError());
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        // Copied before the window is destroyed, since that call could change SDL's message. The
        // window is destroyed by hand because ~Window does not run when the constructor throws;
        // _video, already built, still cleans up after itself.
        const std::string reason = SdlError();
        SDL_DestroyWindow(_window);
        throw WindowError("cannot create an OpenGL 3.3 context: " + reason);
    }
    SDL_GL_MakeCurrent(_window, _context);
    // Under Xvfb there is no swap control; the game runs without vsync then.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // _fullscreen starts false, so this toggle enters fullscreen and keeps the requested size as
    // the one to go back to.
    if (options.fullscreen && !options.offscreen) ToggleFullscreen();
}

// The context goes before the window it was made for; _video, a member, shuts SDL down after this
// body.
Window::~Window() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
}

int Window::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return h;
}

bool Window::HasTouchDevice() { return SDL_GetNumTouchDevices() > 0; }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(_window, title.c_str()); }

void Window::ToggleFullscreen() {
    if (IsOffscreen()) return;
    if (!_fullscreen) {
        // Saved before anything changes, as leaving fullscreen restores exactly these values.
        SDL_GetWindowPosition(_window, &_windowedX, &_windowedY);
        SDL_GetWindowSize(_window, &_windowedWidth, &_windowedHeight);
        SDL_Rect display{};
        // A failed display index is negative and becomes display 0. If the bounds cannot be read,
        // the window is still untouched and _fullscreen stays false, so the next call tries again.
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(_window)), &display) != 0) return;
        SDL_SetWindowBordered(_window, SDL_FALSE);
        SDL_SetWindowPosition(_window, display.x, display.y);
        SDL_SetWindowSize(_window, display.w, display.h);
        SDL_RaiseWindow(_window);
    } else {
        SDL_SetWindowSize(_window, _windowedWidth, _windowedHeight);
        SDL_SetWindowPosition(_window, _windowedX, _windowedY);
        SDL_SetWindowBordered(_window, SDL_TRUE);
    }
    _fullscreen = !_fullscreen;
}

namespace {
// The keys the program answers to, by key code: presses, held keys and key names all read here.
struct KeyCode {
    SDL_Keycode code;
    Key key;
};
// Several codes may share one Key: Return and keypad Enter both give Key::Enter. A key missing
// here never reaches _onKey, though _onKeyEvent still hears of it.
constexpr KeyCode KeyCodes[] = {
    {SDLK_ESCAPE, Key::Escape}, {SDLK_F3, Key::F3},       {SDLK_F11, Key::F11},      {SDLK_m, Key::M},
    {SDLK_p, Key::P},           {SDLK_SPACE, Key::Space}, {SDLK_RETURN, Key::Enter}, {SDLK_KP_ENTER, Key::Enter},
    {SDLK_LEFT, Key::Left},     {SDLK_a, Key::Left},      {SDLK_RIGHT, Key::Right},  {SDLK_d, Key::Right},
};
}  // namespace

std::optional<Key> Window::KeyOf(int keycode) {
    for (const auto& k : KeyCodes)
        if (k.code == keycode) return k.key;
    return std::nullopt;
}

// Compares the name with SDL's name for each code in the table, so "a" matches "A" and gives
// Key::Left, and "Keypad Enter" gives Key::Enter.
std::optional<Key> Window::KeyNamed(const std::string& name) {
    // SDL's names of these keys need no initialised SDL; compared as SDL compares them.
    for (const auto& k : KeyCodes)
        if (SDL_strcasecmp(SDL_GetKeyName(k.code), name.c_str()) == 0) return k.key;
    return std::nullopt;
}

bool Window::IsKeyHeld(Key key) {
    // SDL owns this array and updates it as events are pumped, which PollEvents does; without that
    // the answer goes stale.
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    switch (key) {
    case Key::Left: return keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_A];
    case Key::Right: return keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_D];
    case Key::Space: return keys[SDL_SCANCODE_SPACE];
    case Key::Enter: return keys[SDL_SCANCODE_RETURN] || keys[SDL_SCANCODE_KP_ENTER];
    case Key::M: return keys[SDL_SCANCODE_M];
    case Key::P: return keys[SDL_SCANCODE_P];
    case Key::Escape: return keys[SDL_SCANCODE_ESCAPE];
    case Key::F3: return keys[SDL_SCANCODE_F3];
    case Key::F11: return keys[SDL_SCANCODE_F11];
    }
    return false;
}

void Window::Swap() { SDL_GL_SwapWindow(_window); }

void Window::UpdateScreen(UI::Screen& screen) {
    int lw = 0, lh = 0;
    SDL_GetWindowSize(_window, &lw, &lh);
    const int pw = DrawableWidth(), ph = DrawableHeight();
    // A 720-unit window with a 1440-pixel drawable gives 2, so a mouse at x = 100 lands on pixel
    // 200. A zero size falls back to 1 instead of dividing by zero.
    _pixelScaleX = lw > 0 ? float(pw) / float(lw) : 1.0f;
    _pixelScaleY = lh > 0 ? float(ph) / float(lh) : 1.0f;
    if (pw != screen.Width() || ph != screen.Height()) screen.SetSize(pw, ph);
}

bool Window::PollEvents(InputState& input, UI::Screen& screen, FrameLoop& loop) {
    UpdateScreen(screen);
    const float height = float(screen.Height());
    // SDL gives window units from the top-left; the game wants pixels from the bottom-left.
    auto mousePoint = [&](int x, int y) { return Vector2(float(x) * _pixelScaleX, height - float(y) * _pixelScaleY); };
    // SDL gives finger positions as fractions of the window, so they are multiplied by the pixel
    // size and need no pixel scale: x = 0.25 on a 1440-pixel width is 360.
    auto fingerPoint = [&](float x, float y) { return Vector2(x * float(screen.Width()), (1.0f - y) * height); };
    bool open = true;
    SDL_Event e;
    // A quit does not end the loop; events queued behind it are still handled and the result stays
    // false.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: open = false; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) break;
            // Runs before the table lookup and for releases too, while _onKey hears only presses
            // of keys in the table.
            if (_onKeyEvent) _onKeyEvent(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            if (e.type != SDL_KEYDOWN || !_onKey) break;
            if (auto key = KeyOf(e.key.keysym.sym)) _onKey(*key);
            break;
        case SDL_MOUSEMOTION:
            // Mouse events that SDL makes from touches are dropped, or one finger would count as
            // both finger and mouse.
            if (e.motion.which != SDL_TOUCH_MOUSEID) input.MouseMove(mousePoint(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // SDL numbers left, middle, right from 1; the game from 0 as left, right, middle.
            int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            // The position is updated first, so the press or release happens where the event says
            // even if no motion came before it.
            input.MouseMove(mousePoint(e.button.x, e.button.y));
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input.MouseButtonDown(button);
            else
                input.MouseButtonUp(button);
            break;
        }
        case SDL_FINGERDOWN: input.FingerDown(int(e.tfinger.fingerId), fingerPoint(e.tfinger.x, e.tfinger.y)); break;
        case SDL_FINGERMOTION: input.FingerMove(int(e.tfinger.fingerId), fingerPoint(e.tfinger.x, e.tfinger.y)); break;
        case SDL_FINGERUP: input.FingerUp(int(e.tfinger.fingerId), fingerPoint(e.tfinger.x, e.tfinger.y)); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (_followFocus) loop.SetApplicationFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (_followFocus) loop.SetApplicationFocus(false);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                if (_followFocus) loop.SetApplicationPaused(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                if (_followFocus) loop.SetApplicationPaused(false);
                break;
            // SDL sends this for sizes set by the program, as in ToggleFullscreen, as well as for
            // the player's resizing.
            case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreen(screen); break;
            default: break;
            }
            break;
        default: break;
        }
    }
    return open;
}

void Window::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    width = DrawableWidth();
    height = DrawableHeight();
    rgba.resize(size_t(width) * size_t(height) * 4);
    std::vector<uint8_t> rows(rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL_BACK names a buffer of the default framebuffer, so that one must be bound for reading.
    // After a swap the back buffer's content is undefined.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first.
    const size_t stride = size_t(width) * 4;
    // Output row y comes from GL row height - 1 - y: with 3 rows, output row 0 is GL row 2. The
    // separate buffer keeps the copy from overwriting rows still to be read.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.data() + size_t(height - 1 - y) * stride, stride, rgba.data() + size_t(y) * stride);
}

}  // namespace Engine::Sdl
