#pragma once

namespace Oskel {

// What a state sees of its machine: it may move on, nothing more.
template <class TKey>
class IStateMachineTransitor {
public:
    virtual ~IStateMachineTransitor() = default;
    virtual void EnterTo(TKey stateKey) = 0;
};

}  // namespace Oskel
