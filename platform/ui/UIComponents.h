#pragma once
#include "platform/scene/TypeRegistry.h"

namespace Engine::UI {

// Makes every UI component loadable from data files by its class name.
void RegisterUIComponents(ComponentRegistry& registry);

}  // namespace Engine::UI
