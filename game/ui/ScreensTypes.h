#pragma once
#include "platform/scene/TypeRegistry.h"

namespace Varnik {

// The HUD's and the win screen's components and the canvas installer, by the class names data
// files use.
void RegisterScreensComponents(Engine::ComponentRegistry& registry);

}  // namespace Varnik
