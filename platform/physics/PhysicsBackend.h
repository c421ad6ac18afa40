#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/Collider.h"

namespace Engine {

// What the world keeps of a registered volume. A backend derives its own record from it, with
// whatever it needs to find the volume's overlaps.
struct ColliderProxy {
    virtual ~ColliderProxy() = default;

    Collider* collider = nullptr;
    uint64_t serial = 0;   // the collider's registration
    bool hasBody = false;  // moves with a Rigidbody
    bool inWorld = false;  // inserted into the search (new volumes wait for the next step)
};

// The overlap finder under PhysicsWorld. It holds the volumes' world shapes and lists which of
// them touch; everything else (which pairs report, enter/stay/exit, who hears what, when shapes
// are re-read) is the world's, so that every backend reports the same contacts.
//
// Only pairs with a body on one side at least are wanted: volumes without one never pair with
// each other.
class PhysicsBackend {
public:
    using Touching = std::vector<std::pair<ColliderProxy*, ColliderProxy*>>;

    virtual ~PhysicsBackend() = default;

    // A record for a new volume of this kind, not in the search yet (the world fills in the
    // common fields).
    virtual std::unique_ptr<ColliderProxy> Create(Collider::ShapeKind kind) = 0;
    // Takes the volume out of the search, if it is in; the world deletes the record afterwards.
    virtual void Erase(ColliderProxy& proxy) = 0;
    // The volume's pose or size changed; it may still be waiting to go in.
    virtual void SetShape(ColliderProxy& proxy, const Collider::WorldShape& shape) = 0;
    // Puts new volumes into the search, their shapes set, `hasBody` final.
    virtual void Insert(const std::vector<ColliderProxy*>& batch) = 0;
    // A volume in the search gained or lost its body (`hasBody` says which).
    virtual void BodyChanged(ColliderProxy& proxy) = 0;
    // Appends every pair of volumes in the search that touch now (their distance is at most 0),
    // each pair once, in either order.
    virtual void FindTouching(Touching& out) = 0;
};

// Bullet's collision world (only in builds with Bullet).
std::unique_ptr<PhysicsBackend> MakeBulletBackend();
// Our own: a uniform grid and exact sphere and box tests, no dependencies.
std::unique_ptr<PhysicsBackend> MakeTriggerBackend();

}  // namespace Engine
