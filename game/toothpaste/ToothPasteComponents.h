#pragma once
#include "framework/installers/Features.h"
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// "ToothPasteProps", "ToothPastePropsTrigger", "ToothPasteCapacityPresenter", "ToothPasteCapacityLabel",
// "ToothPasteFlowVFX", "ToothPasteView", "ToothPasteWithHandView", "SqueezeableToothPaste".
void RegisterToothPasteComponents(Engine::ComponentRegistry& registry);

// The paste the tube carries, its pickups and views.
void InstallToothPaste(Oskel::Features& features);

}  // namespace Varnik
