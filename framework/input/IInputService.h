#pragma once
#include "framework/input/IDeviceInputData.h"
#include "platform/rx/Observable.h"

namespace Oskel {

// One pointer, polled once per frame, at most one event per frame on exactly one of the streams.
// The payload is the service's one live data view (see IDeviceInputData).
class IInputService {
public:
    using Stream = Engine::Rx::Observable<const IDeviceInputData*>;

    virtual ~IInputService() = default;
    virtual Stream TouchStarted() const = 0;  // phase Began
    virtual Stream TouchEnded() const = 0;    // phase Ended
    virtual Stream Touched() const = 0;       // Moved, Stationary, and Canceled (never followed by an end)
};

}  // namespace Oskel
