#pragma once
#include <memory>
#include <unordered_map>

#include "framework/statemachine/IStateMachine.h"
#include "framework/statemachine/IStateMachineBinder.h"
#include "framework/statemachine/StateKeyText.h"
#include "platform/core/Exceptions.h"

namespace Oskel {

// The state table and transitions; subclasses decide how a bound delegate runs.
// Always owned by a shared_ptr (subclasses create it in their factory).
template <class TKey, class TDelegate>
class AbstractStateMachine : public IStateMachineBinder<TKey, TDelegate>,
                             public IStateMachine<TKey>,
                             public std::enable_shared_from_this<AbstractStateMachine<TKey, TDelegate>> {
public:
    std::shared_ptr<IStateMachineBinder<TKey, TDelegate>> Bind(TKey stateKey, TDelegate stateDelegate) final {
        if (_states.count(stateKey))
            throw Engine::InvalidOperationException("The state with key " + StateKeyText(stateKey) +
                                                    " is already exist");
        _states.emplace(stateKey, std::move(stateDelegate));
        return this->shared_from_this();
    }

    std::shared_ptr<IStateMachine<TKey>> StartFrom(TKey stateKey) final {
        Enter(stateKey);
        return this->shared_from_this();
    }

    TKey CurrentKey() const final { return _currentKey; }

    void EnterTo(TKey stateKey) final { Enter(stateKey); }

    // Empties the state table; the current key stays readable.
    void Dispose() override { _states.clear(); }

protected:
    AbstractStateMachine() = default;

    // Gets its own copy of the delegate: a nested transition replaces _currentState while the
    // delegate is still running.
    virtual void StartDelegate(TDelegate stateDelegate) = 0;

    std::unordered_map<TKey, TDelegate> _states;
    TDelegate _currentState{};

private:
    void Enter(TKey stateKey) {
        auto it = _states.find(stateKey);
        if (it == _states.end())
            throw Engine::InvalidOperationException("The state with key " + StateKeyText(stateKey) + " doesn't exist");
        // A state may drop the last outside reference to the machine; stay alive until it returns.
        auto keepAlive = this->weak_from_this().lock();
        _currentKey = stateKey;
        _currentState = it->second;
        StartDelegate(_currentState);
    }

    TKey _currentKey{};
};

}  // namespace Oskel
