#pragma once
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/TypeRegistry.h"

namespace Engine {

// Makes "SphereCollider", "BoxCollider" and "Rigidbody" known to data files.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace Engine
