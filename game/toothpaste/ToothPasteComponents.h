#pragma once
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// "ToothPasteProps", "ToothPastePropsTrigger", "ToothPasteCapacityPresenter", "ToothPasteCapacityLabel",
// "ToothPasteFlowVFX", "ToothPasteView", "ToothPasteWithHandView", "SqueezeableToothPaste".
void RegisterToothPasteComponents(Engine::ComponentRegistry& registry);

}  // namespace Varnik
