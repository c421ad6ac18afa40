#include "platform/physics/PhysicsComponents.h"

namespace Engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<Rigidbody>("Rigidbody");
}

}  // namespace Engine
