/*
 * Registers the render component classes, one template call per type, with the registry the caller
 * passes in, and keeps nothing itself. The template argument alone picks the type, so each class's
 * header has to be included here.
 */
#include "platform/render/RenderComponents.h"

#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/HitFlash.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SplineMesh.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/GameObject.h"

namespace Engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>();
    registry.Register<SkinnedMeshRenderer>();
    registry.Register<ParticleSystem>();
    registry.Register<Camera>();
    registry.Register<TextMesh>();
    registry.Register<BlobShadow>();
    registry.Register<SplineMesh>();
    registry.Register<HitFlash>();
}

}  // namespace Engine
