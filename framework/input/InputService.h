#pragma once
#include <memory>

#include "framework/input/IDeviceInput.h"
#include "framework/input/IInputService.h"
#include "platform/di/Container.h"
#include "platform/input/InputState.h"
#include "platform/rx/Subject.h"
#include "platform/time/FrameLoop.h"

namespace Oskel {

// Turns the first pointer into the three touch streams, from the frame after Initialize until
// Dispose. Subscribers may subscribe before Initialize.
class InputService final : public IInputService,
                           public Engine::DI::IInitializable,
                           public Engine::DI::IDisposableService {
public:
    // Uses the installed Current<InputState> and Current<FrameLoop>, looked up at Initialize.
    InputService() = default;
    InputService(Engine::InputState& input, Engine::FrameLoop& frameLoop) : _input(&input), _frameLoop(&frameLoop) {}
    ~InputService() override;

    Stream TouchStarted() const override { return _touchStarted.AsObservable(); }
    Stream TouchEnded() const override { return _touchEnded.AsObservable(); }
    Stream Touched() const override { return _touched.AsObservable(); }

    void Initialize() override;
    // Ends the frame subscription; the streams stay open but emit nothing more. Safe to repeat.
    void Dispose() override;

private:
    // The touch screen where the device has one; otherwise the mouse stands in for it, so that a
    // desktop build without a touch screen is playable.
    std::unique_ptr<IDeviceInput> GetInput();
    void UpdateInput(long);

    Engine::Rx::Subject<const IDeviceInputData*> _touchStarted;
    Engine::Rx::Subject<const IDeviceInputData*> _touchEnded;
    Engine::Rx::Subject<const IDeviceInputData*> _touched;
    std::unique_ptr<IDeviceInput> _deviceInput;
    Engine::Rx::DisposablePtr _updateDisposable;
    Engine::InputState* _input = nullptr;
    Engine::FrameLoop* _frameLoop = nullptr;
};

}  // namespace Oskel
