#include "platform/render/RenderComponents.h"

#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace Engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    registry.Register<ParticleSystem>("ParticleSystem");
}

}  // namespace Engine
