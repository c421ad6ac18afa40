#pragma once
#include "platform/scene/TypeRegistry.h"

namespace Engine {

// "MeshRenderer", "SkinnedMeshRenderer", "ParticleSystem".
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace Engine
