#pragma once
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Replay.h"
#include "platform/input/InputScript.h"

namespace Engine::Sdl {
enum class Key;
}

namespace Varnik::App {

class GameSession;

// What the desktop's keys do, in the window and in a replay played headless (one table for both):
// Esc and P pause a run and resume it, Esc elsewhere calls `quit`; Space and Enter resume a
// paused run or else confirm; M switches all sound; F11 and F3 call theirs, when there are.
struct DesktopKeys {
    std::function<void()> quit, fullscreen, fps;

    // True when the key confirms (KeyboardControls taps what a player would).
    bool Press(GameSession& session, Engine::Sdl::Key key) const;
    // A replay's keys, by the SDL names the window reads them by.
    Replay::Keys ForReplay(GameSession& session) const;
};

// The game on screen: the SDL window, the 3D and UI renderers, the keys the program answers to
// (Esc quits, F11 fullscreen, F3 frame time) and the frame loop at the display's pace. It starts
// in two steps, so that the session can start while the window opens: the constructor, then
// Prepare and the session's Start (on any one thread) alongside Open, then Attach.
class WindowFrontEnd {
public:
    // SDL's video, the sound, the materials and the UI's fonts; throws Engine::Sdl::WindowError
    // when there is no display to be had. A screenshot run falls back to drawing off screen.
    explicit WindowFrontEnd(const Options& options);
    ~WindowFrontEnd();
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    // Before the session starts: the screen size the window is opened at, and whether there is a
    // touch screen. Touches nothing Open does.
    void Prepare(GameSession& session);
    // Opens the window (the GL context current on the calling thread from now on) and makes the
    // 3D renderer; throws Engine::Sdl::WindowError when no window can be had.
    void Open();
    // After Open and the session's Start: the screen as the window really is.
    void Attach(GameSession& session);
    // Runs until the window closes, `finished` says so, or the frame count is reached. `frame`
    // runs the game for one frame of the given length. Returns the exit code.
    int Run(GameSession& session, const std::function<void(float)>& frame, const std::function<bool()>& finished);
    // What F3 does.
    void SetFpsToggle(std::function<void()> toggle);
    // Before Run: the run plays this input instead of the player's (the window still closes, and
    // Esc, F3 and F11 still work).
    void SetReplay(Engine::InputScript script);
    // Before Run: the keys and time steps of the run go here too (the recorder itself sees the
    // pointer in the input).
    void SetRecorder(Engine::InputScriptRecorder* recorder);
    // After Run: the screenshot of the last frame, written on a worker thread while the program
    // winds down. get() waits for the file and throws what writing it threw; no screenshot asked
    // for, or taken already, gives an empty future.
    std::future<void> TakeScreenshot();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Varnik::App
