#pragma once
#include "framework/statemachine/IStateMachineTransitor.h"
#include "platform/rx/Disposable.h"

namespace Oskel {

// A started machine: transitions, the current key and disposal.
template <class TKey>
class IStateMachine : public IStateMachineTransitor<TKey>, public Engine::Rx::IDisposable {
public:
    // The key of the state entered last; the key type's default before the first entry.
    virtual TKey CurrentKey() const = 0;
};

}  // namespace Oskel
