#pragma once
#include "platform/core/Math.h"

namespace Engine::Overlap {

// Volumes closer than this count as touching: props placed to touch exactly still do after
// their transforms have been multiplied out in floats.
inline constexpr float kTouchSlack = 1e-5f;

// A turned box: its centre, the world directions of its local axes (columns) and half its size.
struct Box {
    Vector3 center{0.0f};
    glm::mat3 axes{1.0f};
    Vector3 half{0.0f};
};

// The rotation's matrix, for a quaternion of any length (a product of many may drift from 1).
glm::mat3 Axes(const Quaternion& rotation);

// Each test counts touching as overlapping, within kTouchSlack.
bool SpheresTouch(const Vector3& a, float radiusA, const Vector3& b, float radiusB);
bool SphereTouchesBox(const Vector3& center, float radius, const Box& box);
// Separating axes: the six face normals and the nine edge crossings.
bool BoxesTouch(const Box& a, const Box& b);

}  // namespace Engine::Overlap
