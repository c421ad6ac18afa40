#pragma once
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputState.h"

namespace Engine {

// A run's input as text, one event a line, so that a run can be recorded and played again and a
// person can write one by hand:
//
//   F dt SECONDS          the time step of frame F (a frame without one is 1/60 s long)
//   F down|move|up X Y    the one pointer; X and Y from 0 to 1 across the window, top left 0 0
//                         (a pointer held down and dragged past an edge reads a little beyond)
//   F key NAME down|up    a key by its SDL name (Left, Right, Space, Return, Escape, ...)
//   # ...                 a comment (so are blank lines)
//
// F counts the frames the game has stepped, from 0. Lines of one frame play in their order; a
// line for an earlier frame may come later (added by hand).
struct InputScriptEvent {
    enum class Kind { Step, Down, Move, Up, KeyDown, KeyUp };
    long frame = 0;
    Kind kind = Kind::Step;
    float seconds = 0.0f;     // Step
    double x = 0.0, y = 0.0;  // Down, Move, Up
    std::string key;          // KeyDown, KeyUp
};

class InputScript {
public:
    static constexpr float DefaultStep = 1.0f / 60.0f;
    // The longest step a line may give: the frame loop's own largest step is a third of a second.
    static constexpr float MaxStep = 1.0f / 3.0f;
    // How far past the window a held pointer may be: a window's size beyond either edge.
    static constexpr double PointerMin = -1.0, PointerMax = 2.0;

    // Throws DataError naming `name` and the line for the first line that is not one of the forms
    // above (or gives a frame a second time step).
    static InputScript Parse(std::string_view text, const std::string& name);
    // Parse of a file; an unreadable file is a DataError too.
    static InputScript Load(const std::filesystem::path& path);
    // One event as its line (no newline). Numbers are written so that they read back exactly.
    static std::string Line(const InputScriptEvent& event);

    const std::vector<InputScriptEvent>& Events() const { return _events; }
    // The frame after the last event's: from there on the run has no input.
    long EndFrame() const { return _events.empty() ? 0 : _events.back().frame + 1; }

private:
    std::vector<InputScriptEvent> _events;
};

// Plays a script into the input, frame by frame. The pointer goes in as the game reads it: a
// finger when the input has a touch device, the left mouse button otherwise. Keys go to the
// caller by name; the player keeps which are held.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(InputScript script) : _script(std::move(script)) {}

    // Before the game steps frame `frame` (frames come in order): pushes that frame's pointer
    // events into `input` (the screen is `width` x `height` pixels) and hands its keys to `onKey`.
    // Returns the frame's time step.
    float Frame(long frame, InputState& input, int width, int height,
                const std::function<void(const std::string& key, bool down)>& onKey = nullptr);
    // Whether a key (by name, any case) is held down after the frames played so far.
    bool IsHeld(std::string_view key) const;
    const std::vector<std::string>& Held() const { return _held; }
    bool Finished() const { return _next >= _script.Events().size(); }

private:
    InputScript _script;
    size_t _next = 0;
    std::vector<std::string> _held;
};

// Writes what the game receives as a script, while it plays: the one pointer (the first finger,
// or the left mouse button) as the input sees it pushed, keys as the front end reports them, and
// each frame's time step. Every frame's lines reach the file at the end of the frame, so a run
// that is killed keeps what it played.
class InputScriptRecorder {
public:
    // Opens (truncates) the file; throws std::runtime_error naming it when it cannot be written.
    // Listens to `input` until destroyed.
    InputScriptRecorder(const std::filesystem::path& path, InputState& input);
    ~InputScriptRecorder();
    InputScriptRecorder(const InputScriptRecorder&) = delete;
    InputScriptRecorder& operator=(const InputScriptRecorder&) = delete;

    // Before the front end gathers the input of frame `frame` (the next the game steps): events
    // pushed from now on belong to it. `width` and `height` are the screen's pixels, for the
    // pointer's place across the window.
    void BeginFrame(long frame, int width, int height);
    // The frame's time step, when the game steps it.
    void Step(float seconds);
    // After the frame: its lines go to the file.
    void EndFrame();
    void Key(const std::string& name, bool down);
    // Input pushed while suspended is the program's own (keys played as a drag), not the player's.
    void Suspend(bool suspended) { _suspended = suspended; }

private:
    void Observe(const InputState::Event& e);
    void Add(InputScriptEvent event);

    InputState& _input;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> _file;
    std::string _path;
    std::string _pending;
    long _frame = 0;
    int _width = 1, _height = 1;
    bool _suspended = false;
    int _finger = -1;         // the finger that is the pointer while it is down
    bool _mouseDown = false;  // the left button
    Vector2 _mouse{0.0f};
    Vector2 _written{-1.0f};  // the pointer's last written place, in pixels
};

}  // namespace Engine
