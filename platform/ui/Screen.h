#pragma once
#include "platform/core/Current.h"
#include "platform/ui/Rect.h"

namespace Engine::UI {

// The display the game draws to, in pixels. The backend installs one (Current<Screen>) and keeps
// it up to date; without one, Main() answers with a portrait phone of the reference size.
class Screen {
public:
    static constexpr int DefaultWidth = 720;
    static constexpr int DefaultHeight = 1280;
    static constexpr float DefaultDpi = 320.0f;

    Screen() = default;
    Screen(int width, int height, float dpi = DefaultDpi) {
        SetSize(width, height);
        SetDpi(dpi);
    }

    int Width() const { return _width; }
    int Height() const { return _height; }
    float Dpi() const { return _dpi; }
    // The part of the screen not covered by notches or rounded corners.
    Rect SafeArea() const { return _safeArea; }

    // A safe area that covered the whole old screen keeps covering the whole new one.
    void SetSize(int width, int height);
    void SetDpi(float dpi) { _dpi = dpi; }
    void SetSafeArea(Rect area) { _safeArea = area; }

    static Screen& Main();

private:
    int _width = DefaultWidth;
    int _height = DefaultHeight;
    float _dpi = DefaultDpi;
    Rect _safeArea{0, 0, float(DefaultWidth), float(DefaultHeight)};
};

}  // namespace Engine::UI
