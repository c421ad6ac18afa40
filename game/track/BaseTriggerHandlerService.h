#pragma once
#include <functional>

#include "game/track/CharacterTriggerHandlerService.h"
#include "platform/di/Container.h"
#include "platform/rx/Disposable.h"

namespace Varnik {

// Base of every service that handles one kind of marker: it registers in Initialize and its
// subscriptions end when it is disposed, so the router never needs to know its handlers.
template <class T>
class BaseTriggerHandlerService : public Engine::DI::IInitializable, public Engine::DI::IDisposableService {
public:
    explicit BaseTriggerHandlerService(CharacterTriggerHandlerService& triggerHandler)
        : _triggerHandler(triggerHandler) {}
    ~BaseTriggerHandlerService() override = default;
    BaseTriggerHandlerService(const BaseTriggerHandlerService&) = delete;
    BaseTriggerHandlerService& operator=(const BaseTriggerHandlerService&) = delete;

    void Dispose() override { _compositeDisposable.Dispose(); }
    void Initialize() override = 0;

protected:
    void RegisterEnter(std::function<void(T&)> onEnter) {
        _compositeDisposable.Add(_triggerHandler.RegisterEnter<T>(std::move(onEnter)));
    }
    void RegisterStay(std::function<void(T&)> onStay) {
        _compositeDisposable.Add(_triggerHandler.RegisterStay<T>(std::move(onStay)));
    }
    void RegisterExit(std::function<void(T&)> onExit) {
        _compositeDisposable.Add(_triggerHandler.RegisterExit<T>(std::move(onExit)));
    }

    CharacterTriggerHandlerService& _triggerHandler;
    Engine::Rx::CompositeDisposable _compositeDisposable;
};

}  // namespace Varnik
