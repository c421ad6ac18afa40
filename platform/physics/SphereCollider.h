#pragma once
#include "platform/physics/Collider.h"

namespace Engine {

// A sphere around `center`; the world radius follows the largest axis of the lossy scale.
class SphereCollider : public Collider {
public:
    void Fields(FieldVisitor& v) override;

    float radius = 0.5f;

    float WorldRadius() const;
    Engine::Bounds GetBounds() const override;
    Vector3 ClosestPoint(const Vector3& point) const override;
    WorldShape ComputeWorldShape() const override;

protected:
    Vector3 LocalDims() const override { return {radius, 0.0f, 0.0f}; }
};

}  // namespace Engine
