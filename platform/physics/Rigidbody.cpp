/*
 * Joins the current physics world while enabled and leaves requested moves for its next step;
 * outside a world, a move changes the transform directly.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/scene/Fields.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Transform.h"

namespace Engine {

// The object is half torn down here: leave without looking at the hierarchy.
Rigidbody::~Rigidbody() {
    if (_world) _world->Remove(*this, false);
}

void Rigidbody::Fields(FieldVisitor& v) { ENGINE_FIELDS(v, isKinematic); }

void Rigidbody::OnEnable() {
    _activeBody = true;
    if (auto* world = Current<PhysicsWorld>::Get()) world->Add(*this);
}

void Rigidbody::OnDisable() {
    _activeBody = false;
    // A move still waiting is dropped, so enabling the body again later cannot send it to a stale
    // target.
    _pendingMove.reset();
    if (_world) _world->Remove(*this);
}

Vector3 Rigidbody::Position() const { return GetTransform().Position(); }

void Rigidbody::MovePosition(const Vector3& position) {
    if (_world)
        _pendingMove = position;
    else
        GetTransform().SetPosition(position);
}

}  // namespace Engine
