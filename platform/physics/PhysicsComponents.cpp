/*
 * Registers the two collider types and Rigidbody with the component registry given.
 */
#include "platform/physics/PhysicsComponents.h"

namespace Engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<SphereCollider>();
    registry.Register<BoxCollider>();
    registry.Register<Rigidbody>();
}

}  // namespace Engine
