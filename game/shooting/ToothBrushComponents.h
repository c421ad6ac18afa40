#pragma once
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// "ToothBrushProps", "ToothBrushTrigger".
void RegisterToothBrushComponents(Engine::ComponentRegistry& registry);

}  // namespace Varnik
