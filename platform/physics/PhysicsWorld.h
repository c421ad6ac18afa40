#pragma once
#include <cstddef>
#include <memory>

#include "platform/core/Current.h"

namespace Engine {

class Collider;
class Rigidbody;

// Trigger detection over Bullet's collision world (broadphase and narrowphase, no dynamics).
// Colliders and bodies join the installed world (Current<PhysicsWorld>) when enabled.
//
// Step() runs once per fixed step, after FixedUpdate (the runtime puts it in the frame loop's
// physics hook): pending MovePosition calls land, volumes whose transform chain or size changed
// are synced into Bullet (unmoved ones are not touched: resting volumes are found through the
// transforms' change log, not by polling each of them), overlaps are detected, and each
// overlapping pair with a Rigidbody on one side and a trigger on one side gets, on the
// components of both objects (and of each side's body object, when that is another object):
//   OnTriggerEnter on the step it starts overlapping, then OnTriggerStay on every step it
//   overlaps (the first one included), and OnTriggerExit on the step it stops.
// Within a step all exits come first, then enters, then stays; pairs go in registration order and
// the side registered first hears first. Like common engines, the messages reach disabled
// components too. A side hears Exit only after its own Enter (a pair can end inside its Enter).
// A collider that is disabled, deactivated or destroyed while overlapping sends OnTriggerExit
// for its pairs at once (from its OnDisable), so every Enter is matched by exactly one Exit.
// So does a collider whose body changes (disabled, added); it enters again on the next step.
// Which body a collider belongs to is looked up when the collider or a body above it is enabled.
// Callbacks may destroy objects or disable colliders: pairs are collected before any callback
// runs and those that ended meanwhile are skipped.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step();

    size_t ColliderCount() const;
    size_t BodyCount() const;
    // Pairs currently reported as overlapping.
    size_t OverlapCount() const;
    // How many colliders the last step had to push into Bullet.
    size_t LastSyncCount() const;

private:
    friend class Collider;
    friend class Rigidbody;

    void Add(Collider& collider);
    void Remove(Collider& collider, bool notify);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body, bool refresh = true);
    void MarkDirty(Collider& collider);

    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
