#pragma once
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// "GateProps", "GatePropsTrigger", "DoubleGatesProps", "SawProps", "SawPropsTrigger".
void RegisterGateComponents(Engine::ComponentRegistry& registry);

}  // namespace Varnik
