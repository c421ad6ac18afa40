/*
 * Scales the local radius into a world sphere, from which bounds, closest point and world shape
 * are computed on each call.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/scene/Fields.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Transform.h"

namespace Engine {

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    ENGINE_FIELDS(v, radius);
}

float SphereCollider::WorldRadius() const {
    Vector3 s = glm::abs(GetTransform().LossyScale());
    // Radius 0.5 under scale (1, -3, 2) gives 1.5; mirrored scales and negative radii count by
    // their size.
    return std::fabs(radius) * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::GetBounds() const { return Engine::Bounds(WorldCenter(), Vector3(2.0f * WorldRadius())); }

Vector3 SphereCollider::ClosestPoint(const Vector3& point) const {
    Vector3 c = WorldCenter();
    float r = WorldRadius();
    Vector3 d = point - c;
    float len2 = glm::length2(d);
    // Also catches a point exactly at the centre, where the division below would be by zero.
    if (len2 <= r * r) return point;
    return c + d * (r / std::sqrt(len2));
}

Collider::WorldShape SphereCollider::ComputeWorldShape() const {
    return {ShapeKind::Sphere, WorldCenter(), Math::Identity(), Vector3(0.0f), WorldRadius()};
}

}  // namespace Engine
