/*
 * Links the two gates below this object to each other on waking, so that either can switch its
 * partner off.
 */
#include "game/props/DoubleGatesProps.h"

#include "game/props/GateProps.h"
#include "platform/scene/GameObject.h"

namespace Varnik {

void DoubleGatesProps::Awake() {
    std::vector<GateProps*> gates = GetGameObject().GetComponentsInChildren<GateProps>();
    if (gates.size() != 2) return;
    gates[0]->SetLinkedGate(gates[1]);
    gates[1]->SetLinkedGate(gates[0]);
}

}  // namespace Varnik
