/*
 * Converts between input events and a line-based text form, plays such a script into an InputState
 * and records one from it. Parse turns text into events sorted by frame, and Line is its inverse,
 * so what the recorder writes has to stay within the forms and ranges Parse accepts. The player
 * walks the sorted events with a cursor that only moves forward. The recorder listens to the
 * input's event observer, gathers lines in _pending and writes them out in EndFrame, so BeginFrame
 * has to come first to set the frame number and screen size.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <type_traits>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/Exceptions.h"
#include "platform/core/Excerpt.h"

namespace Engine {

namespace {

constexpr const char* Forms = "\"F dt SECONDS\", \"F down|move|up X Y\" or \"F key NAME down|up\"";

// The views point into `line` itself and are not copies; Parse relies on this to cut a key name
// with its inner spaces out of the line.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Digits only, so a sign is refused: "-1" fails while "007" reads as 7. A number too large for
// long fails through from_chars' error code.
bool ReadFrame(std::string_view word, long& frame) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string_view::npos) return false;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), frame);
    return error == std::errc() && end == word.data() + word.size();
}

template <class T>
bool ReadNumber(std::string_view word, T& value) {
    // Plain decimals only: no "inf", "nan" or hex.
    if (word.empty() || word.find_first_not_of("0123456789.-+eE") != std::string_view::npos) return false;
    // strtof and strtod need a terminating null, which a string_view does not promise.
    const std::string text(word);
    char* end = nullptr;
    // The conversions set errno on a range error but do not reset it, so a stale value would fail
    // a good number.
    errno = 0;
    if constexpr (std::is_same_v<T, float>)
        value = std::strtof(text.c_str(), &end);
    else
        value = std::strtod(text.c_str(), &end);
    // The character filter still lets through words such as "1-2"; there the conversion stops
    // after "1", so `end` falls short and the word is refused. "1e999" is refused through errno.
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value);
}

bool SameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The shortest text that reads back as the same number.
template <class T>
std::string Shortest(T value) {
    return fmt::format("{}", value);
}

}  // namespace

// Reads line by line, checks each event completely before storing it, and sorts by frame at the
// end. The first bad line throws, so no partial script is returned.
InputScript InputScript::Parse(std::string_view text, const std::string& name) {
    InputScript script;
    long lineNumber = 0;
    std::set<long> stepFrames;
    size_t at = 0;
    // With `<=`, text ending in a newline yields one last empty line, which is skipped as blank.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        // Words would drop the carriage return as a space anyway; removing it here keeps it out of
        // the excerpt in error messages.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto words = Words(line);
        // A '#' opens a comment only as the first character of a line's first word. After an event
        // it counts as further words, so "5 dt 0.1 # slow" is refused.
        if (words.empty() || words[0].front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        // Always throws. The code after each check depends on that, for example when it reads
        // words[1] once the word count has been tested.
        auto fail = [&](const std::string& what) {
            throw DataError(name + ":" + std::to_string(lineNumber) + ": " + what + ", got \"" + Excerpt(line, 60) +
                            "\"");
        };
        InputScriptEvent event;
        if (!ReadFrame(words[0], event.frame)) fail(std::string("expected a frame number and then ") + Forms);
        if (words.size() < 2) fail(std::string("expected ") + Forms);
        const std::string_view what = words[1];
        if (what == "dt") {
            event.kind = InputScriptEvent::Kind::Step;
            // The word count is tested first because words[2] may not exist. MaxStep itself is
            // accepted, and zero is not.
            if (words.size() != 3 || !ReadNumber(words[2], event.seconds) || event.seconds <= 0.0f ||
                event.seconds > MaxStep)
                fail("expected \"F dt SECONDS\" with SECONDS above 0 and at most " + Shortest(MaxStep));
        } else if (what == "down" || what == "move" || what == "up") {
            event.kind = what == "down"   ? InputScriptEvent::Kind::Down
                         : what == "move" ? InputScriptEvent::Kind::Move
                                          : InputScriptEvent::Kind::Up;
            if (words.size() != 4 || !ReadNumber(words[2], event.x) || !ReadNumber(words[3], event.y) ||
                event.x < InputScript::PointerMin || event.x > InputScript::PointerMax ||
                event.y < InputScript::PointerMin || event.y > InputScript::PointerMax)
                fail("expected \"F " + std::string(what) + " X Y\" with X and Y from 0 to 1 (-1 to 2 past the edges)");
        } else if (what == "key") {
            const std::string_view state = words.back();
            // Four words are the minimum: in "5 key down" the last word is a valid state, but no
            // name is left between "key" and it.
            if (words.size() < 4 || (state != "down" && state != "up")) fail("expected \"F key NAME down|up\"");
            event.kind = state == "down" ? InputScriptEvent::Kind::KeyDown : InputScriptEvent::Kind::KeyUp;
            // A name may have spaces of its own ("Keypad Enter").
            const char* first = words[2].data();
            // The name runs from the start of the third word to the end of the last but one. For
            // "12 key Keypad Enter down" that is "Keypad" through "Enter", with the spacing
            // between them kept as written.
            const char* last = words[words.size() - 2].data() + words[words.size() - 2].size();
            event.key.assign(first, last);
        } else {
            fail(std::string("expected ") + Forms);
        }
        // emplace reports false when the frame is already in the set. Without this check the later
        // of two steps would silently win during play.
        if (event.kind == InputScriptEvent::Kind::Step && !stepFrames.emplace(event.frame).second)
            fail("frame " + std::to_string(event.frame) + " has a time step already");
        script._events.push_back(std::move(event));
        if (end == text.size()) break;
    }
    // A line added later for an earlier frame (by hand) plays in its frame, after the ones before it.
    std::stable_sort(script._events.begin(), script._events.end(),
                     [](const InputScriptEvent& a, const InputScriptEvent& b) { return a.frame < b.frame; });
    return script;
}

// Opened as binary, so line endings reach Parse unchanged. The path serves as the script's name in
// its error messages. An empty file gives an empty script.
InputScript InputScript::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path.string() + ": cannot read the input script");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw DataError(path.string() + ": cannot read the input script");
    return Parse(text.str(), path.string());
}

// Must mirror Parse: a Down in frame 12 at x 0.25, y 0.5 becomes "12 down 0.25 0.5".
std::string InputScript::Line(const InputScriptEvent& e) {
    const std::string frame = std::to_string(e.frame);
    switch (e.kind) {
    case InputScriptEvent::Kind::Step: return frame + " dt " + Shortest(e.seconds);
    case InputScriptEvent::Kind::Down: return frame + " down " + Shortest(e.x) + " " + Shortest(e.y);
    case InputScriptEvent::Kind::Move: return frame + " move " + Shortest(e.x) + " " + Shortest(e.y);
    case InputScriptEvent::Kind::Up: return frame + " up " + Shortest(e.x) + " " + Shortest(e.y);
    case InputScriptEvent::Kind::KeyDown: return frame + " key " + e.key + " down";
    case InputScriptEvent::Kind::KeyUp: return frame + " key " + e.key + " up";
    }
    return frame;
}

// Frame numbers must not go backwards, because _next never does: events already passed are not
// played again. Events of skipped frames are consumed without touching the input or _held.
float InputScriptPlayer::Frame(long frame, InputState& input, int width, int height,
                               const std::function<void(const std::string&, bool)>& onKey) {
    // The script's places are from the top left across the window; the input's are pixels from
    // the bottom left.
    auto pixel = [&](const InputScriptEvent& e) {
        // Scales x and flips y: on an 800 x 600 screen, x 0.25 and y 0.25 give pixel (200, 450).
        return Vector2(float(e.x * double(width)), float((1.0 - e.y) * double(height)));
    };
    const bool touch = input.HasTouchDevice();
    // As the window's mouse does: a press and a release come with the place they happen at, even
    // where something else (keys played as a drag) moved the mouse since the script last did.
    auto moveMouse = [&](Vector2 to) { input.MouseMove(to); };
    // Stays in force unless this frame has a step event.
    float seconds = InputScript::DefaultStep;
    const auto& events = _script.Events();
    while (_next < events.size() && events[_next].frame <= frame) {
        const InputScriptEvent& e = events[_next++];
        if (e.frame < frame) continue;  // a frame the caller skipped
        switch (e.kind) {
        case InputScriptEvent::Kind::Step: seconds = e.seconds; break;
        case InputScriptEvent::Kind::Down:
            if (touch)
                input.FingerDown(0, pixel(e));
            else {
                // The button event carries no position, so the move has to be pushed before it.
                moveMouse(pixel(e));
                input.MouseButtonDown(0);
            }
            break;
        case InputScriptEvent::Kind::Move:
            if (touch)
                input.FingerMove(0, pixel(e));
            else
                moveMouse(pixel(e));
            break;
        case InputScriptEvent::Kind::Up:
            if (touch)
                input.FingerUp(0, pixel(e));
            else {
                moveMouse(pixel(e));
                input.MouseButtonUp(0);
            }
            break;
        case InputScriptEvent::Kind::KeyDown:
        case InputScriptEvent::Kind::KeyUp: {
            const bool down = e.kind == InputScriptEvent::Kind::KeyDown;
            auto held =
                std::find_if(_held.begin(), _held.end(), [&](const std::string& k) { return SameKey(k, e.key); });
            // _held keeps one entry per key, whatever the letter case. A repeated down or an
            // unmatched up leaves the list alone, but onKey below is still told of it.
            if (down && held == _held.end())
                _held.push_back(e.key);
            else if (!down && held != _held.end())
                _held.erase(held);
            if (onKey) onKey(e.key, down);
            break;
        }
        }
    }
    return seconds;
}

bool InputScriptPlayer::IsHeld(std::string_view key) const {
    return std::any_of(_held.begin(), _held.end(), [&](const std::string& k) { return SameKey(k, key); });
}

// The observer is attached only once the file is open, so a throw here leaves no callback pointing
// at a recorder that was never built. `input` must outlive the recorder, whose destructor uses it
// again.
InputScriptRecorder::InputScriptRecorder(const std::filesystem::path& path, InputState& input)
    : _input(input), _file(std::fopen(path.string().c_str(), "wb"), &std::fclose), _path(path.string()) {
    if (!_file) throw std::runtime_error(_path + ": cannot write the input record");
    _input.SetEventObserver([this](const InputState::Event& e) { Observe(e); });
}

// The observer goes first, since its lambda holds `this`. Lines still pending are then written
// before the _file member closes the file.
InputScriptRecorder::~InputScriptRecorder() {
    _input.SetEventObserver(nullptr);
    EndFrame();
}

// Sizes are raised to at least 1 because Observe divides by them.
void InputScriptRecorder::BeginFrame(long frame, int width, int height) {
    _frame = frame;
    _width = std::max(width, 1);
    _height = std::max(height, 1);
}

void InputScriptRecorder::Step(float seconds) {
    // An exact comparison is enough: a frame without a step line plays with this same constant, so
    // leaving the line out loses nothing.
    if (seconds != InputScript::DefaultStep) {
        InputScriptEvent step;
        step.kind = InputScriptEvent::Kind::Step;
        step.seconds = seconds;
        Add(std::move(step));
    }
}

void InputScriptRecorder::EndFrame() {
    if (_pending.empty() || !_file) return;
    std::fwrite(_pending.data(), 1, _pending.size(), _file.get());
    std::fflush(_file.get());
    _pending.clear();
}

// An empty name would produce a line with too few words, which Parse refuses. Suspending does not
// hold keys back; only Observe checks that flag.
void InputScriptRecorder::Key(const std::string& name, bool down) {
    if (name.empty()) return;
    InputScriptEvent event;
    event.kind = down ? InputScriptEvent::Kind::KeyDown : InputScriptEvent::Kind::KeyUp;
    event.key = name;
    Add(std::move(event));
}

// The current frame number replaces whatever the event held, so callers leave it unset.
void InputScriptRecorder::Add(InputScriptEvent event) {
    event.frame = _frame;
    _pending += InputScript::Line(event);
    _pending += '\n';
}

// Reduces fingers and mouse to one pointer. _finger and _mouseDown shut each other out, so a press
// and its release come from the same source.
void InputScriptRecorder::Observe(const InputState::Event& e) {
    if (_suspended) return;
    using K = InputState::EventKind;
    auto pointer = [&](InputScriptEvent::Kind kind, Vector2 at) {
        // Only moves are dropped when the place is unchanged; presses and releases are written
        // regardless.
        if (kind == InputScriptEvent::Kind::Move && at == _written) return;
        _written = at;
        InputScriptEvent event;
        event.kind = kind;
        // Clamped to the range Parse accepts. On an 800 x 600 screen, pixel (-80, 450) becomes x
        // -0.1, y 0.25.
        event.x = std::clamp(double(at.x) / double(_width), InputScript::PointerMin, InputScript::PointerMax);
        event.y = std::clamp(1.0 - double(at.y) / double(_height), InputScript::PointerMin, InputScript::PointerMax);
        Add(std::move(event));
    };
    switch (e.kind) {
    case K::FingerDown:
        // Further fingers are ignored while one is the pointer, and their moves and releases fail
        // the id checks below.
        if (_finger >= 0 || _mouseDown) return;
        _finger = e.id;
        pointer(InputScriptEvent::Kind::Down, e.position);
        break;
    case K::FingerMove:
        if (e.id == _finger) pointer(InputScriptEvent::Kind::Move, e.position);
        break;
    case K::FingerUp:
    case K::FingerCancel:
        if (e.id != _finger) return;
        _finger = -1;
        // A cancel event has no position of its own, so the release is written at the last
        // recorded place.
        pointer(InputScriptEvent::Kind::Up, e.kind == K::FingerUp ? e.position : _written);
        break;
    case K::MouseMove:
        // Followed with the button up too, because the press and release events below take their
        // place from it.
        _mouse = e.position;
        if (_mouseDown) pointer(InputScriptEvent::Kind::Move, e.position);
        break;
    case K::MouseDown:
        // For button events the id is the button number, and 0 is the left one.
        if (e.id != 0 || _mouseDown || _finger >= 0) return;
        _mouseDown = true;
        pointer(InputScriptEvent::Kind::Down, _mouse);
        break;
    case K::MouseUp:
        if (e.id != 0 || !_mouseDown) return;
        _mouseDown = false;
        pointer(InputScriptEvent::Kind::Up, _mouse);
        break;
    }
}

}  // namespace Engine
