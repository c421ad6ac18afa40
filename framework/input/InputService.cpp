/*
 * Polls one pointer device each frame and publishes its live view on the stream chosen by its
 * phase. Initialize picks the device and starts the polling; the frame callback holds a bare
 * `this`, so the destructor goes through Dispose to end the subscription first.
 */
#include "framework/input/InputService.h"

#include "framework/input/DescktopInput.h"
#include "framework/input/MobileInput.h"
#include "platform/core/Current.h"

namespace Oskel {

InputService::~InputService() { Dispose(); }

void InputService::Initialize() {
    if (!_input) _input = &Engine::Current<Engine::InputState>::Ref();
    if (!_frameLoop) _frameLoop = &Engine::Current<Engine::FrameLoop>::Ref();
    // Chosen before subscribing, because UpdateInput uses the device without a null check.
    _deviceInput = GetInput();
    _updateDisposable = _frameLoop->EveryUpdate().Subscribe([this](const long& tick) { UpdateInput(tick); });
}

void InputService::Dispose() {
    if (_updateDisposable) _updateDisposable->Dispose();
    _updateDisposable = nullptr;
}

std::unique_ptr<IDeviceInput> InputService::GetInput() {
    if (_input->HasTouchDevice()) return std::make_unique<MobileInput>(*_input);
    return std::make_unique<DescktopInput>(*_input);
}

void InputService::UpdateInput(long) {
    if (!_deviceInput->ProcessTouch()) return;
    const IDeviceInputData* data = _deviceInput.get();
    switch (_deviceInput->Phase()) {
    case Engine::TouchPhase::Ended: _touchEnded.OnNext(data); break;
    case Engine::TouchPhase::Began: _touchStarted.OnNext(data); break;
    default: _touched.OnNext(data); break;
    }
}

}  // namespace Oskel
