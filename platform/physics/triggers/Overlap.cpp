#include "platform/physics/triggers/Overlap.h"

#include <cmath>

namespace Engine::Overlap {

bool SpheresTouch(const Vector3& a, float radiusA, const Vector3& b, float radiusB) {
    // The centre distance against the sum of the radii, in this order of operations: two
    // spheres that just touch are called the same way as by Bullet's sphere pair test.
    Vector3 d = a - b;
    float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return length <= radiusA + radiusB;
}

bool SphereTouchesBox(const Vector3& center, float radius, const Box& box) {
    Vector3 d = center - box.center;
    float gap2 = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float local = glm::dot(box.axes[i], d);
        float outside = std::fabs(local) - box.half[i];
        if (outside > 0.0f) gap2 += outside * outside;
    }
    return std::sqrt(gap2) <= radius;
}

bool BoxesTouch(const Box& a, const Box& b) {
    // Nearly parallel edges cross into an axis of almost no length, on which rounding alone
    // would separate the boxes; the small slack keeps those from deciding.
    constexpr float kSlack = 1e-6f;
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + kSlack;
        }
    Vector3 d = b.center - a.center;
    float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};

    for (int i = 0; i < 3; ++i) {
        float rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
        if (std::fabs(t[i]) > a.half[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j];
        float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(dist) > ra + b.half[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
            float rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
            float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(dist) > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace Engine::Overlap
