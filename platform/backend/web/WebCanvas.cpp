/*
 * Ties the game to one canvas of the page: its WebGL2 context, size, input, frame loop and
 * pictures of frames. Browser callbacks append to the Canvas's event queue, while the left and
 * right keys set flags that IsKeyHeld reads directly. PollEvents then fits the size, converts
 * positions and replays the queue in arrival order into InputState, FrameLoop and the key handler.
 * RunFrames gives the browser the function to call for each frame, until that function returns
 * false.
 */
#include "platform/backend/web/WebCanvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/backend/gl/GlApi.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/input/InputState.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Screen.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace Engine::Web {

// The callbacks get the Canvas through their `data` pointer, so it must keep its address while
// they are registered.
struct CanvasCallbacks {
    static Canvas& Of(void* data) { return *static_cast<Canvas*>(data); }

    static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* data) {
        Canvas& canvas = Of(data);
        // Anything but start and move, so touchcancel too, becomes FingerUp: a touch the browser
        // takes away does not stay held.
        const Canvas::Event::Type kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Canvas::Event::FingerDown
                                         : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Canvas::Event::FingerMove
                                                                              : Canvas::Event::FingerUp;
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            // The event can also list touches that merely rest on the screen. When one of two
            // fingers lifts, the other may come along unchanged; without this test it would get a
            // FingerUp too.
            if (!t.isChanged) continue;
            canvas._events.push_back({kind, int(t.identifier), float(t.targetX), float(t.targetY)});
        }
        // Taken: no scrolling, no zoom, and no mouse events made up from the touch.
        return EM_TRUE;
    }

    static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* data) {
        Canvas& canvas = Of(data);
        // The browser numbers left, middle, right from 0; the game from 0 as left, right, middle.
        const int button = e->button == 0 ? 0 : e->button == 2 ? 1 : 2;
        const float x = float(e->targetX), y = float(e->targetY);
        switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN: canvas._events.push_back({Canvas::Event::MouseDown, button, x, y}); break;
        case EMSCRIPTEN_EVENT_MOUSEUP: canvas._events.push_back({Canvas::Event::MouseUp, button, x, y}); break;
        default: canvas._events.push_back({Canvas::Event::MouseMove, 0, x, y}); break;
        }
        return EM_TRUE;
    }

    // Returning EM_TRUE keeps the browser from its own action for the key, such as scrolling on an
    // arrow; keys the game does not use are left to it.
    static EM_BOOL Keyboard(int type, const EmscriptenKeyboardEvent* e, void* data) {
        Canvas& canvas = Of(data);
        const std::string code = e->code;
        const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
        if (code == "ArrowLeft" || code == "KeyA") {
            canvas._left = down;
            return EM_TRUE;
        }
        if (code == "ArrowRight" || code == "KeyD") {
            canvas._right = down;
            return EM_TRUE;
        }
        // Neither releases nor the repeats of a held key are queued, so holding one gives a single
        // KeyDown.
        if (!down || e->repeat) return EM_FALSE;
        int key = -1;
        if (code == "KeyM") key = int(Key::M);
        else if (code == "F3") key = int(Key::F3);
        else if (code == "Space") key = int(Key::Space);
        else if (code == "Enter" || code == "NumpadEnter") key = int(Key::Enter);
        else if (code == "Escape") key = int(Key::Escape);
        else if (code == "KeyP") key = int(Key::P);
        if (key < 0) return EM_FALSE;
        canvas._events.push_back({Canvas::Event::KeyDown, key});
        return EM_TRUE;
    }

    static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
        Of(data)._events.push_back({e->hidden ? Canvas::Event::Hidden : Canvas::Event::Shown});
        return EM_FALSE;
    }

    static EM_BOOL FocusChange(int type, const EmscriptenFocusEvent*, void* data) {
        Of(data)._events.push_back({type == EMSCRIPTEN_EVENT_FOCUS ? Canvas::Event::Focus : Canvas::Event::Blur});
        return EM_FALSE;
    }
};

// The context comes before the callbacks because a failure throws: the destructor does not run
// then, and a callback already registered would keep a pointer to a Canvas that is gone.
Canvas::Canvas(std::string selector) : _selector(std::move(selector)) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;  // the picture is opaque, whatever the page behind it
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    // The drawing code keeps to core WebGL2; switching on every extension the browser offers
    // costs a third of a second on a slow phone's start.
    attributes.enableExtensionsByDefault = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(_selector.c_str(), &attributes);
    if (context <= 0) throw CanvasError("this browser has no WebGL2: the game cannot draw");
    _context = context;
    emscripten_webgl_make_context_current(context);

    const char* target = _selector.c_str();
    emscripten_set_touchstart_callback(target, this, EM_TRUE, &CanvasCallbacks::Touch);
    emscripten_set_touchmove_callback(target, this, EM_TRUE, &CanvasCallbacks::Touch);
    emscripten_set_touchend_callback(target, this, EM_TRUE, &CanvasCallbacks::Touch);
    emscripten_set_touchcancel_callback(target, this, EM_TRUE, &CanvasCallbacks::Touch);
    emscripten_set_mousedown_callback(target, this, EM_TRUE, &CanvasCallbacks::Mouse);
    emscripten_set_mouseup_callback(target, this, EM_TRUE, &CanvasCallbacks::Mouse);
    emscripten_set_mousemove_callback(target, this, EM_TRUE, &CanvasCallbacks::Mouse);
    // Keys are taken from the window, as a canvas gets key events only while it has the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &CanvasCallbacks::Keyboard);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &CanvasCallbacks::Keyboard);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &CanvasCallbacks::Visibility);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &CanvasCallbacks::FocusChange);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &CanvasCallbacks::FocusChange);
}

Canvas::~Canvas() {
    // Removes every listener set through emscripten's HTML5 API in the program, not just this
    // canvas's.
    emscripten_html5_remove_all_event_listeners();
    if (_context > 0) emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(_context));
}

double Canvas::DevicePixelRatio() { return std::max(emscripten_get_device_pixel_ratio(), 0.25); }

bool Canvas::HasTouchDevice() {
    return EM_ASM_INT({ return ('ontouchstart' in window) || (navigator.maxTouchPoints > 0) ? 1 : 0; }) != 0;
}

bool Canvas::IsKeyHeld(Key key) const {
    switch (key) {
    case Key::Left: return _left;
    case Key::Right: return _right;
    default: return false;
    }
}

// The drawing size is the CSS size times the pixel ratio, rounded: 360 x 640 at 2.625 gives 945 x
// 1680. Each side is at least 1, and so are the kept CSS sizes, which PollEvents divides by.
void Canvas::Resize(UI::Screen& screen) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(_selector.c_str(), &cssWidth, &cssHeight);
    const double ratio = DevicePixelRatio();
    const int width = std::max(1, int(std::lround(cssWidth * ratio)));
    const int height = std::max(1, int(std::lround(cssHeight * ratio)));
    _cssWidth = std::max(cssWidth, 1.0);
    _cssHeight = std::max(cssHeight, 1.0);
    // Setting a canvas's size clears its picture, so this is done only on a change.
    if (width != _width || height != _height) {
        _width = width;
        _height = height;
        emscripten_set_canvas_element_size(_selector.c_str(), width, height);
    }
    if (screen.Width() != _width || screen.Height() != _height) screen.SetSize(_width, _height);
}

void Canvas::PollEvents(InputState& input, UI::Screen& screen, FrameLoop& loop) {
    Resize(screen);
    // CSS pixels from the top-left; the game wants device pixels from the bottom-left.
    const float sx = float(_width / _cssWidth), sy = float(_height / _cssHeight);
    const float height = float(_height);
    // With a canvas of 400 x 800 CSS pixels drawn at 800 x 1600, a touch at (100, 200) becomes
    // (200, 1200): both are doubled, then y is taken from 1600.
    auto point = [&](const Event& e) { return Vector2(e.x * sx, height - e.y * sy); };
    for (const Event& e : _events) {
        switch (e.type) {
        case Event::FingerDown: input.FingerDown(e.id, point(e)); break;
        case Event::FingerMove: input.FingerMove(e.id, point(e)); break;
        case Event::FingerUp: input.FingerUp(e.id, point(e)); break;
        case Event::MouseMove: input.MouseMove(point(e)); break;
        case Event::MouseDown:
            // The pointer moves first so that the press counts at its own position, even if no
            // move event came before.
            input.MouseMove(point(e));
            input.MouseButtonDown(e.id);
            break;
        case Event::MouseUp:
            input.MouseMove(point(e));
            input.MouseButtonUp(e.id);
            break;
        case Event::KeyDown:
            if (_onKey) _onKey(Key(e.id));
            break;
        case Event::Hidden: loop.SetApplicationPaused(true); break;
        case Event::Shown: loop.SetApplicationPaused(false); break;
        case Event::Focus: loop.SetApplicationFocus(true); break;
        case Event::Blur: loop.SetApplicationFocus(false); break;
        }
    }
    _events.clear();
}

// Call it in the same frame as the drawing: the browser may clear a WebGL canvas's buffer once it
// has been shown. The rows come out top first, the order EncodePng writes them in.
void Canvas::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    width = _width;
    height = _height;
    rgba.resize(size_t(width) * size_t(height) * 4);
    std::vector<uint8_t> rows(rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first.
    const size_t stride = size_t(width) * 4;
    // With height 3, row 0 is copied from GL's row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.data() + size_t(height - 1 - y) * stride, stride, rgba.data() + size_t(y) * stride);
}

namespace {

struct Frames {
    std::function<bool(float)> frame;
    double last = 0;
};

void RunOne(void* data) {
    auto& frames = *static_cast<Frames*>(data);
    const double now = emscripten_get_now();
    // The first frame has no predecessor and is given a sixtieth of a second. Later ones get the
    // measured time: from 1000 to 1016 ms is 0.016 s.
    const float seconds = frames.last > 0 ? float((now - frames.last) / 1000.0) : 1.0f / 60.0f;
    frames.last = now;
    if (!frames.frame(seconds)) emscripten_cancel_main_loop();
}

}  // namespace

// The timing applies to a main loop that is already set, so RunFrames has to come first. With
// `byDisplay` false, frames follow each other without waiting for the display.
void PaceFramesByDisplay(bool byDisplay) {
    if (byDisplay)
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    else
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
}

void RunFrames(std::function<bool(float)> frame) {
    // Lives as long as the page: the loop may call it until the tab closes.
    auto* frames = new Frames{std::move(frame)};
    // A rate of 0 means requestAnimationFrame. EM_FALSE makes this call return at once instead of
    // holding the caller's stack, so whatever `frame` refers to must outlive the caller.
    emscripten_set_main_loop_arg(&RunOne, frames, 0, EM_FALSE);
}

// Expects width x height x 4 bytes without gaps between rows. stb hands the encoded bytes to the
// callback, which appends them; if encoding fails, the result is empty.
std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgba, int width, int height) {
    std::vector<uint8_t> png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto& out = *static_cast<std::vector<uint8_t>*>(context);
            const auto* bytes = static_cast<const uint8_t*>(data);
            out.insert(out.end(), bytes, bytes + size);
        },
        &png, width, height, 4, rgba.data(), width * 4);
    return png;
}

}  // namespace Engine::Web
