#pragma once
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// "ToothPasteProps", "ToothPastePropsTrigger".
void RegisterToothPasteComponents(Engine::ComponentRegistry& registry);

}  // namespace Varnik
