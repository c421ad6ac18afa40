#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct SDL_Window;

namespace Engine {
class InputState;
class FrameLoop;
namespace UI {
class Screen;
}
}  // namespace Engine

namespace Engine::Sdl {

// No window could be opened (no display, no GL 3.3): one line for the player.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowOptions {
    int width = 720;  // logical size; the drawable may be larger on high-DPI screens
    int height = 1280;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Varnik";
    // Draws to no display at all (SDL's offscreen driver): screenshots and tests without X.
    bool offscreen = false;
    // Created but not shown (tests under a display server).
    bool hidden = false;
    // Whether losing focus or being minimised reaches the game (which then pauses). A run of
    // fixed frames (a screenshot, a recorded run) plays the same whatever the display does.
    bool followFocus = true;
};

// SDL's video (and events), up while it lives; every Window holds one too. All that counting touch
// screens needs (Window::HasTouchDevice): a program can start its game with that known while the
// window itself, the slow part of the start, opens.
class Video {
public:
    // Throws WindowError with a one-line reason: no display (unless `offscreen`, SDL's offscreen
    // driver), or SDL cannot start its video.
    explicit Video(bool offscreen);
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    bool IsOffscreen() const { return _offscreen; }

private:
    bool _offscreen;
};

// The keys the program itself answers to.
enum class Key { Escape, F3, F11, M, P, Space, Enter, Left, Right };

// The game's window with its OpenGL 3.3 core context (current on the calling thread while the
// window lives). Events are turned into the engine's input, screen and focus state.
class Window {
public:
    // Throws WindowError with a one-line reason when no window can be had.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles the pending events: mouse and fingers into `input` (whether there is a touch screen
    // is the caller's to say, once: see HasTouchDevice), size into `screen`, focus
    // and minimising into the loop's focus and pause. False once the player closed the window.
    bool PollEvents(InputState& input, UI::Screen& screen, FrameLoop& loop);
    void SetKeyHandler(std::function<void(Key)> handler) { _onKey = std::move(handler); }
    // Every key going down or up (repeats aside), by its SDL name ("Left", "Space", "A"): what a
    // recording of the run keeps.
    void SetKeyEventHandler(std::function<void(const std::string& name, bool down)> handler) {
        _onKeyEvent = std::move(handler);
    }
    // The key the program answers to under a key code, or an SDL key name (any case), if any.
    static std::optional<Key> KeyOf(int keycode);
    static std::optional<Key> KeyNamed(const std::string& name);
    // Whether a key is held now (arrows and their A / D twins count as Left and Right).
    static bool IsKeyHeld(Key key);

    void Swap();
    void SetTitle(const std::string& title);
    void ToggleFullscreen();

    // The size of what GL draws to, in pixels.
    int DrawableWidth() const;
    int DrawableHeight() const;
    bool IsOffscreen() const { return _video.IsOffscreen(); }
    // Whether a touch screen is attached (SDL knows of one).
    static bool HasTouchDevice();

    // Reads back the frame just drawn (before Swap) as tightly packed RGBA rows, top row first.
    void ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;

private:
    void UpdateScreen(UI::Screen& screen);

    Video _video;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _followFocus = true;
    // Fullscreen is a borderless window over the whole display, kept by hand: SDL's own desktop
    // fullscreen leaves the window as it was when no window manager carries it out, while SDL
    // reports the display's size (the picture is drawn too large and cropped).
    bool _fullscreen = false;
    int _windowedX = 0, _windowedY = 0, _windowedWidth = 0, _windowedHeight = 0;
    std::function<void(Key)> _onKey;
    std::function<void(const std::string&, bool)> _onKeyEvent;
    // Pixels per logical unit; mouse positions arrive in logical units.
    float _pixelScaleX = 1.0f, _pixelScaleY = 1.0f;
};

// Writes RGBA rows (top row first) to a PNG file; throws std::runtime_error naming the path.
void SavePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace Engine::Sdl
