#include "platform/render/RenderComponents.h"

#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/GameObject.h"

namespace Engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<Camera>("Camera");
    registry.Register<TextMesh>("TextMesh");
    registry.Register<BlobShadow>("BlobShadow");
}

}  // namespace Engine
