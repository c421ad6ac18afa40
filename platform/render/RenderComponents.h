#pragma once
#include "platform/scene/TypeRegistry.h"

namespace Engine {

// "MeshRenderer", "SkinnedMeshRenderer", "ParticleSystem", "Camera", "TextMesh", "BlobShadow".
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace Engine
