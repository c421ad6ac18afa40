#pragma once
#include "framework/input/IDeviceInputData.h"
#include "framework/input/IDeviceInputProcess.h"

namespace Oskel {

// A pointer source: polled once per frame, then read as the data view.
class IDeviceInput : public IDeviceInputData, public IDeviceInputProcess {};

}  // namespace Oskel
