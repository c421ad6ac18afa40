#include "platform/render/RenderScaleGovernor.h"

#include <algorithm>

namespace Engine {

RenderScaleGovernor::RenderScaleGovernor(double devicePixelRatio) {
    const float density = devicePixelRatio > 0.0 ? float(devicePixelRatio) : 1.0f;
    _ceiling = std::clamp(MaxSceneDensity / density, 0.25f, 1.0f);
    _scale = _ceiling;
    // The first seconds are the start's: uploads and first-time work, not the steady frame.
    _sinceChange = -2.0f;
}

float RenderScaleGovernor::Frame(float seconds) {
    // A frame after a stall (a hidden page, a breakpoint) says nothing about the load.
    if (!(seconds > 0.0f) || seconds > 0.5f) return _scale;
    _sinceChange += seconds;
    _windowTime += seconds;
    ++_windowFrames;
    if (_windowTime < Window) return _scale;
    const float mean = _windowTime / float(_windowFrames);
    _windowTime = 0.0f;
    _windowFrames = 0;
    if (_sinceChange < 0.0f) return _scale;
    const float lowest = _ceiling * Floor;
    if (mean > SlowFrame) {
        // The hold counts from the last slow stretch, also at the floor.
        _scale = std::max(lowest, _scale * Step);
        _sinceChange = 0.0f;
    } else if (mean < FastFrame && _scale < _ceiling && _sinceChange > Hold) {
        _scale = std::min(_ceiling, _scale / Step);
        _sinceChange = 0.0f;
    }
    return _scale;
}

}  // namespace Engine
