#pragma once

namespace Oskel {

class IDeviceInputProcess {
public:
    virtual ~IDeviceInputProcess() = default;
    // Polls the device for this frame; true when there is pointer input to report.
    virtual bool ProcessTouch() = 0;
};

}  // namespace Oskel
