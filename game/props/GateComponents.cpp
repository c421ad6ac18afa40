/*
 * Adds the gate, the gate pair and the saw, along with the triggers of gate and saw, to the
 * engine's component registry.
 */
#include "game/props/GateComponents.h"

#include "game/props/DoubleGatesProps.h"
#include "game/props/GateProps.h"
#include "game/props/GatePropsTrigger.h"
#include "game/props/SawPropsTrigger.h"

namespace Varnik {

void RegisterGateComponents(Engine::ComponentRegistry& registry) {
    registry.Register<GateProps>();
    registry.Register<GatePropsTrigger>();
    registry.Register<DoubleGatesProps>();
    registry.Register<SawProps>();
    registry.Register<SawPropsTrigger>();
}

}  // namespace Varnik
