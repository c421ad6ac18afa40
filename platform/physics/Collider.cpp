#include "platform/physics/Collider.h"

#include "platform/scene/Fields.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace Engine {

Collider::~Collider() {
    if (_world) _world->Remove(*this, false);
}

void Collider::Fields(FieldVisitor& v) { ENGINE_FIELDS(v, isTrigger, center); }

void Collider::OnEnable() {
    if (auto* world = Current<PhysicsWorld>::Get()) world->Add(*this);
}

// Exits go out from here, while both sides of every pair are still whole; OnDestroy follows
// OnDisable, so a destroyed collider has already said goodbye.
void Collider::OnDisable() {
    if (_world) _world->Remove(*this, true);
}

void Collider::OnDestroy() {
    if (_world) _world->Remove(*this, false);
}

void Collider::MarkDirty() {
    if (_world) _world->MarkDirty(*this);
}

Vector3 Collider::WorldCenter() const { return GetTransform().TransformPoint(center); }

Rigidbody* Collider::AttachedRigidbody() const { return _world ? _attached.Get() : FindRigidbody(); }

Rigidbody* Collider::FindRigidbody() const {
    if (!HasOwner()) return nullptr;
    for (const GameObject* o = &GetGameObject(); o; o = o->Parent())
        for (auto& c : o->Components())
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->IsActiveBody()) return body;
    return nullptr;
}

}  // namespace Engine
