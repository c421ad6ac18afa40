/*
 * Derives a box volume's world pose from its transform in ComputeWorldShape, and answers both the
 * bounds and the nearest-point query from that one result.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/scene/Fields.h"

#include "platform/scene/Transform.h"

namespace Engine {

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    ENGINE_FIELDS(v, size);
}

Collider::WorldShape BoxCollider::ComputeWorldShape() const {
    const Transform& t = GetTransform();
    return {ShapeKind::Box, t.TransformPoint(center), t.Rotation(), glm::abs(size * t.LossyScale()) * 0.5f, 0.0f};
}

Bounds BoxCollider::GetBounds() const {
    WorldShape s = ComputeWorldShape();
    glm::mat3 m = glm::mat3_cast(s.rotation);  // m[column][row]
    Vector3 e(0.0f);
    // Each world half-extent sums what the three turned local axes contribute: half sizes (1, 2,
    // 0) turned 45 degrees about z give about 2.12 on x and on y.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) e[row] += std::fabs(m[col][row]) * s.halfExtents[col];
    Engine::Bounds b;
    b.SetCenter(s.center);
    b.SetExtents(e);
    return b;
}

Vector3 BoxCollider::ClosestPoint(const Vector3& point) const {
    WorldShape s = ComputeWorldShape();
    // In the box's own axes a per-axis clamp finds the nearest point.
    Vector3 local = glm::inverse(s.rotation) * (point - s.center);
    Vector3 clamped = glm::clamp(local, -s.halfExtents, s.halfExtents);
    // Inside: the point itself, exactly, rather than a rotated round trip of it.
    if (clamped == local) return point;
    return s.center + s.rotation * clamped;
}

}  // namespace Engine
