#pragma once
#include "platform/scene/TypeRegistry.h"

namespace Oskel {

// The framework's scene components, by the class names data files use.
void RegisterFrameworkComponents(Engine::ComponentRegistry& registry);

}  // namespace Oskel
