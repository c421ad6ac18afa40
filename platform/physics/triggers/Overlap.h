#pragma once
#include "platform/core/Math.h"

namespace Engine::Overlap {

// A turned box: its centre, the world directions of its local axes (columns) and half its size.
struct Box {
    Vector3 center{0.0f};
    glm::mat3 axes{1.0f};
    Vector3 half{0.0f};
};

// Each test counts touching as overlapping, like the rest of the physics.
bool SpheresTouch(const Vector3& a, float radiusA, const Vector3& b, float radiusB);
bool SphereTouchesBox(const Vector3& center, float radius, const Box& box);
// Separating axes: the six face normals and the nine edge crossings.
bool BoxesTouch(const Box& a, const Box& b);

}  // namespace Engine::Overlap
