#pragma once
#include <memory>

#include "framework/statemachine/IStateMachine.h"

namespace Oskel {

// Building phase: bind states, then start. Both return the machine itself, shared, so that a
// chain `Create()->Bind(...)->StartFrom(...)` keeps the machine alive in the result.
template <class TKey, class TDelegate>
class IStateMachineBinder {
public:
    virtual ~IStateMachineBinder() = default;
    virtual std::shared_ptr<IStateMachineBinder<TKey, TDelegate>> Bind(TKey stateKey, TDelegate stateDelegate) = 0;
    virtual std::shared_ptr<IStateMachine<TKey>> StartFrom(TKey stateKey) = 0;
};

}  // namespace Oskel
