#pragma once
#include <cstdint>

#include "platform/physics/Bounds.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;

// A trigger or solid volume on a scene object. While enabled and active it takes part in the
// current PhysicsWorld; a pair of overlapping volumes reports OnTriggerEnter/Stay/Exit when one
// side has a Rigidbody and one side is a trigger. Volumes never push each other: there are no
// dynamics, only overlap reports.
class Collider : public Component {
public:
    ~Collider() override;
    void Fields(FieldVisitor& v) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Stored fields. Changes are picked up at the next physics step: always on a volume with a
    // body, and on a volume without one when it has just joined the world or its transform
    // chain moved; after editing center, size or radius of a resting volume later, MarkDirty().
    bool isTrigger = false;
    Vector3 center{0.0f};  // in the object's local space

    // Makes the next physics step re-read the volume's fields and pose.
    void MarkDirty();

    // The volume's centre in world space.
    Vector3 WorldCenter() const;
    // The world-space axis-aligned box around the volume.
    virtual Engine::Bounds GetBounds() const = 0;
    // The point of the volume nearest to `point`: the point itself when it lies inside.
    virtual Vector3 ClosestPoint(const Vector3& point) const = 0;

    // The nearest enabled Rigidbody on this object or an ancestor, or null. While the collider is
    // in a world this is the body found when the collider or the body was last enabled.
    Rigidbody* AttachedRigidbody() const;

    // What the physics world builds its overlap shape from.
    enum class ShapeKind { Sphere, Box };
    struct WorldShape {
        ShapeKind kind;
        Vector3 center;
        Quaternion rotation;
        Vector3 halfExtents;  // box
        float radius;         // sphere
    };
    virtual WorldShape ComputeWorldShape() const = 0;

protected:
    // The shape's own size parameters (radius or size), so that the world notices edits.
    virtual Vector3 LocalDims() const = 0;

private:
    friend class PhysicsWorld;

    Rigidbody* FindRigidbody() const;

    PhysicsWorld* _world = nullptr;   // the world it is registered with
    ColliderProxy* _proxy = nullptr;  // owned by the world
    size_t _index = 0;                // in the world's collider list
    size_t _movingIndex = SIZE_MAX;   // in the world's list of volumes with a body
    bool _dirtyQueued = false;        // in the world's list of volumes to re-read
    bool _watching = false;           // holds a watch on its transform
    uint64_t _serial = 0;             // identity of this registration, orders pairs
    uint64_t _syncedVersion = 0;
    Vector3 _syncedCenter{0.0f};
    Vector3 _syncedDims{0.0f};
    Ref<Rigidbody> _attached;
};

}  // namespace Engine
