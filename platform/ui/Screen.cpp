/*
 * Resizes the display record and hands out the installed Screen, or else one shared default.
 */
#include "platform/ui/Screen.h"

namespace Engine::UI {

void Screen::SetSize(int width, int height) {
    // Tested first, while the old size is still known.
    const bool full = _safeArea == Rect(0, 0, float(_width), float(_height));
    _width = width;
    _height = height;
    if (full) _safeArea = Rect(0, 0, float(width), float(height));
}

Screen& Screen::Main() {
    if (Screen* installed = Current<Screen>::Get()) return *installed;
    static Screen fallback;
    return fallback;
}

}  // namespace Engine::UI
