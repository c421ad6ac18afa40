#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {
class InputState;
class FrameLoop;
namespace UI {
class Screen;
}
}  // namespace Engine

namespace Engine::Web {

// The page has no WebGL2 (an old browser, or WebGL switched off): one line for the player.
class CanvasError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The keys the browser build answers to (a phone has none; a desktop browser does).
enum class Key { M, F3, Space, Enter, Left, Right, Escape, P };

// The page's canvas with its WebGL2 context (current while the canvas lives). The canvas is as
// large as the page lays it out, in device pixels (CSS size times devicePixelRatio), and follows
// every resize and rotation. Touches arrive as fingers, the mouse as the mouse, the page being
// hidden as the loop's pause, the window losing focus as its focus; browser events are queued as
// they come and handed to the engine by PollEvents, once a frame.
class Canvas {
public:
    // `selector` names the canvas element. Throws CanvasError when no WebGL2 context can be had.
    explicit Canvas(std::string selector = "#canvas");
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Sizes the canvas to the page, then hands over what happened since the last call.
    void PollEvents(InputState& input, UI::Screen& screen, FrameLoop& loop);
    void SetKeyHandler(std::function<void(Key)> handler) { _onKey = std::move(handler); }
    bool IsKeyHeld(Key key) const;

    // The size GL draws to, in pixels.
    int DrawableWidth() const { return _width; }
    int DrawableHeight() const { return _height; }
    // Whether the device has a touch screen (the game then steers by finger).
    static bool HasTouchDevice();
    // Device pixels per CSS pixel (3 on many phones).
    static double DevicePixelRatio();

    // Reads back the frame just drawn (in the same frame) as tightly packed RGBA rows, top row first.
    void ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;

    struct Event {
        enum Type { FingerDown, FingerMove, FingerUp, MouseMove, MouseDown, MouseUp, KeyDown, Hidden, Shown, Focus, Blur };
        Type type;
        int id = 0;  // finger id, mouse button or key
        float x = 0, y = 0;  // CSS pixels from the canvas's top-left
    };

private:
    void Resize(UI::Screen& screen);

    std::string _selector;
    intptr_t _context = 0;
    int _width = 0, _height = 0;
    double _cssWidth = 1, _cssHeight = 1;
    std::vector<Event> _events;
    std::function<void(Key)> _onKey;
    bool _left = false, _right = false;

    friend struct CanvasCallbacks;
};

// Runs `frame` once per display frame (requestAnimationFrame) until it returns false; `frame`
// gets the seconds since the previous call. Returns at once: the page goes on running the loop
// after main has returned, so whatever `frame` uses must outlive this call.
void RunFrames(std::function<bool(float seconds)> frame);
// From inside `frame`: whether the next calls wait for a display frame (the default), or come as
// soon as the page's other work lets them, each a task of its own (a start under a loading cover
// has no reason to wait for the display between its steps).
void PaceFramesByDisplay(bool byDisplay);

// RGBA rows (top row first) as a PNG file image.
std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace Engine::Web
