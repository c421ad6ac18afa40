#pragma once
#include "platform/core/Math.h"
#include "platform/input/Touch.h"

namespace Oskel {

// The current frame's pointer input as every subscriber sees it. A live view: it is overwritten
// next frame, so read what you need inside the callback.
class IDeviceInputData {
public:
    virtual ~IDeviceInputData() = default;
    virtual bool PointerOverUI() const = 0;
    virtual Engine::TouchPhase Phase() const = 0;
    // Screen pixels; z is 0.
    virtual Engine::Vector3 Position() const = 0;
    // Movement since the previous frame, in screen pixels; z is 0.
    virtual Engine::Vector3 Delta() const = 0;
};

}  // namespace Oskel
