#pragma once
#include "platform/physics/Collider.h"

namespace Engine {

// A box of `size` around `center`, turned with the object's world rotation and scaled by its
// lossy scale (a skewing parent scale is not followed).
class BoxCollider : public Collider {
public:
    void Fields(FieldVisitor& v) override;

    Vector3 size{1.0f};

    Engine::Bounds GetBounds() const override;
    Vector3 ClosestPoint(const Vector3& point) const override;
    WorldShape ComputeWorldShape() const override;

protected:
    Vector3 LocalDims() const override { return size; }
};

}  // namespace Engine
