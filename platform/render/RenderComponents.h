#pragma once
#include "platform/scene/TypeRegistry.h"

namespace Engine {

// "MeshRenderer", "SkinnedMeshRenderer", "ParticleSystem", "Camera", "TextMesh".
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace Engine
