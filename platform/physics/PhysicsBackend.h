#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Overlap.h"

namespace Engine {

// What the world keeps of a registered volume: its shape in world space as last synced, and
// where it stands. A backend derives its own record from it.
struct ColliderProxy {
    virtual ~ColliderProxy() = default;

    Collider* collider = nullptr;
    uint64_t serial = 0;   // the collider's registration
    bool hasBody = false;  // moves with a Rigidbody
    bool inWorld = false;  // inserted into the search (new volumes wait for the next step)

    Collider::ShapeKind kind = Collider::ShapeKind::Sphere;
    Overlap::Box box;  // a sphere keeps its centre here
    float radius = 0.0f;
};

// The broadphase under PhysicsWorld: it keeps the volumes' world boxes and lists the pairs that
// may touch. Whether they do is decided by the world with one exact test for every backend, and
// so are which pairs report, enter/stay/exit and who hears what: the backends can only differ
// in speed.
//
// Only pairs with a body on one side at least are wanted: volumes without one never pair with
// each other.
class PhysicsBackend {
public:
    using Candidates = std::vector<std::pair<ColliderProxy*, ColliderProxy*>>;

    virtual ~PhysicsBackend() = default;

    // A record for a new volume of this kind, not in the search yet (the world fills in the
    // common fields).
    virtual std::unique_ptr<ColliderProxy> Create(Collider::ShapeKind kind) = 0;
    // Takes the volume out of the search, if it is in; the world deletes the record afterwards.
    virtual void Erase(ColliderProxy& proxy) = 0;
    // The volume's pose or size changed (the record's shape is updated already); it may still be
    // waiting to go in.
    virtual void Moved(ColliderProxy& proxy, const Collider::WorldShape& shape) = 0;
    // Puts new volumes into the search, their shapes set, `hasBody` final.
    virtual void Insert(const std::vector<ColliderProxy*>& batch) = 0;
    // A volume in the search gained or lost its body (`hasBody` says which).
    virtual void BodyChanged(ColliderProxy& proxy) = 0;
    // Appends the pairs of volumes in the search whose world boxes, grown by a little more than
    // Overlap::kTouchSlack, meet now: every touching pair, possibly more.
    virtual void FindCandidates(Candidates& out) = 0;
};

// Bullet's broadphase, its bounding-volume tree (only in builds with Bullet).
std::unique_ptr<PhysicsBackend> MakeBulletBackend();
// Our own: a uniform grid of cells, no dependencies.
std::unique_ptr<PhysicsBackend> MakeTriggerBackend();

}  // namespace Engine
