#pragma once
#include <functional>
#include <memory>

#include "framework/statemachine/AbstractStateMachine.h"
#include "platform/rx/Disposable.h"

namespace Oskel {

// A state: runs on every entry; what it adds to the composite lives until the next transition.
template <class TKey>
using StateDelegate =
    std::function<void(IStateMachineTransitor<TKey>& stateMachine, Engine::Rx::ICollectionOfDisposables& composite)>;

// States as callables sharing one composite, cleared before each entered state runs.
// A state that calls EnterTo should do so last: the next state runs to its end inside the call,
// and whatever is added afterwards belongs to that next state.
template <class TKey>
class DelegateStateMachine final : public AbstractStateMachine<TKey, StateDelegate<TKey>> {
public:
    static std::shared_ptr<IStateMachineBinder<TKey, StateDelegate<TKey>>> Create() {
        return std::shared_ptr<DelegateStateMachine>(new DelegateStateMachine());
    }

    void Dispose() override {
        AbstractStateMachine<TKey, StateDelegate<TKey>>::Dispose();
        _disposable.Dispose();
    }

protected:
    void StartDelegate(StateDelegate<TKey> stateDelegate) override {
        _disposable.Clear();
        if (stateDelegate) stateDelegate(*this, _disposable);
    }

private:
    DelegateStateMachine() = default;

    Engine::Rx::CompositeDisposable _disposable;
};

}  // namespace Oskel
