#include "game/props/GateComponents.h"

#include "game/props/DoubleGatesProps.h"
#include "game/props/GateProps.h"
#include "game/props/GatePropsTrigger.h"
#include "game/props/SawPropsTrigger.h"

namespace Varnik {

void RegisterGateComponents(Engine::ComponentRegistry& registry) {
    registry.Register<GateProps>("GateProps");
    registry.Register<GatePropsTrigger>("GatePropsTrigger");
    registry.Register<DoubleGatesProps>("DoubleGatesProps");
    registry.Register<SawProps>("SawProps");
    registry.Register<SawPropsTrigger>("SawPropsTrigger");
}

}  // namespace Varnik
