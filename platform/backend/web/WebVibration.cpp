/*
 * Turns haptic pulses into navigator.vibrate calls, having asked the page once, at construction,
 * whether it can vibrate.
 */
#include "platform/backend/web/WebVibration.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace {

EM_JS(int, varnik_can_vibrate, (), {
    return (typeof navigator.vibrate === "function" && navigator.maxTouchPoints > 0) ? 1 : 0;
});

EM_JS(void, varnik_vibrate, (int ms), {
    // For the browser tests: every pattern asked for.
    (window.varnikVibrations = window.varnikVibrations || []).push(ms);
    try { navigator.vibrate(ms); } catch (e) {}
});

}  // namespace

namespace Engine::Web {

WebVibration::WebVibration() : _available(varnik_can_vibrate() != 0) {}

void WebVibration::Pulse(float strength, float seconds) {
    if (!_available) return;
    const float s = std::clamp(strength, 0.0f, 1.0f);
    // Strength sets the milliseconds per second asked for, from 500 at 0 to 1000 at 1: strength
    // 0.5 for 0.1 s gives 75 ms.
    varnik_vibrate(static_cast<int>(std::lround(std::clamp(seconds, 0.0f, 5.0f) * (500.0f + 500.0f * s))));
}

}  // namespace Engine::Web
