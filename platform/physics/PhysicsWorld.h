#pragma once
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/core/Current.h"

namespace Engine {

class Collider;
class Rigidbody;

// Trigger detection (broadphase and narrowphase, no dynamics). Which pairs might touch comes from
// one of two backends, Bullet's bounding-volume tree or our own uniform grid (which builds
// without Bullet have alone); whether they touch is one exact sphere and box test for both, so
// both report the same contacts. Volumes touch when they overlap or lie within 10 micrometres.
// Colliders and bodies join the installed world (Current<PhysicsWorld>) when enabled.
//
// Step() runs once per fixed step, after FixedUpdate (the runtime puts it in the frame loop's
// physics hook): pending MovePosition calls land, volumes whose transform chain or size changed
// are synced into the backend (unmoved ones are not touched: resting volumes are found through the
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
    enum class Backend { Bullet, Triggers };
    // Whether this build has the backend: Triggers always, Bullet unless built without it.
    static bool Has(Backend backend);
    // The backend of a world made without naming one, for the whole process: what the
    // environment variable VARNIK_PHYSICS names ("bullet" or "triggers"), else Bullet when the
    // build has it. Asking for a backend the build lacks, or naming an unknown one, throws
    // std::invalid_argument.
    static Backend DefaultBackend();
    static void SetDefaultBackend(Backend backend);

    PhysicsWorld();
    explicit PhysicsWorld(Backend backend);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step();

    size_t ColliderCount() const;
    // Pairs currently reported as overlapping.
    size_t OverlapCount() const;
    // How many colliders the last step had to push into the backend.
    size_t LastSyncCount() const;
    Backend GetBackend() const;

    // Sees each message as a side is about to hear it: which one, that side's collider and the
    // other's (a side with a body object elsewhere hears once here, though two objects get it).
    // For contact logs; one observer at a time, an empty function removes it.
    enum class Message { Enter, Stay, Exit };
    using Observer = std::function<void(Message, Collider& self, Collider& other)>;
    void SetObserver(Observer observer);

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
