/*
 * Exact overlap tests for spheres and turned boxes, working on world-space values and keeping no
 * state. Axes builds the matrix whose columns the box tests take as unit directions; each test
 * then compares distances with the combined reach plus kTouchSlack.
 */
#include "platform/physics/Overlap.h"

#include <cmath>

namespace Engine::Overlap {

glm::mat3 Axes(const Quaternion& q) {
    float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // A zero quaternion, or one with NaN in it, counts as no rotation; the negated comparison is
    // what catches NaN.
    if (!(n > 0.0f)) return glm::mat3(1.0f);
    // Dividing by the squared length cancels any scale: a quaternion of length 2 has n = 4 and s =
    // 0.5, which gives the same matrix as its unit form.
    float s = 2.0f / n;
    float xs = q.x * s, ys = q.y * s, zs = q.z * s;
    float wx = q.w * xs, wy = q.w * ys, wz = q.w * zs;
    float xx = q.x * xs, xy = q.x * ys, xz = q.x * zs;
    float yy = q.y * ys, yz = q.y * zs, zz = q.z * zs;
    glm::mat3 m;  // m[column][row]
    m[0] = {1.0f - (yy + zz), xy + wz, xz - wy};
    m[1] = {xy - wz, 1.0f - (xx + zz), yz + wx};
    m[2] = {xz + wy, yz - wx, 1.0f - (xx + yy)};
    return m;
}

bool SpheresTouch(const Vector3& a, float radiusA, const Vector3& b, float radiusB) {
    return glm::length(a - b) <= radiusA + radiusB + kTouchSlack;
}

bool SphereTouchesBox(const Vector3& center, float radius, const Box& box) {
    Vector3 d = center - box.center;
    float gap2 = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float outside = std::fabs(glm::dot(box.axes[i], d)) - box.half[i];
        // Only the part beyond a face counts, so a centre inside the box has gap 0 and touches at
        // any radius from zero up.
        if (outside > 0.0f) gap2 += outside * outside;
    }
    return std::sqrt(gap2) <= radius + kTouchSlack;
}

bool BoxesTouch(const Box& a, const Box& b) {
    // Nearly parallel edges cross into an axis of almost no length, on which rounding alone
    // would separate the boxes; the small addition keeps those axes from deciding.
    constexpr float kParallel = 1e-6f;
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + kParallel;
        }
    Vector3 d = b.center - a.center;
    float t[3] = {glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2])};

    for (int i = 0; i < 3; ++i) {
        float rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
        if (std::fabs(t[i]) > a.half[i] + rb + kTouchSlack) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j];
        float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(dist) > ra + b.half[j] + kTouchSlack) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
            float rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
            // For the axis a.axes[i] cross b.axes[j], the offset and both half sizes reduce to
            // products with entries of r, so no cross product is formed or normalised.
            float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(dist) > ra + rb + kTouchSlack) return false;
        }
    }
    return true;
}

}  // namespace Engine::Overlap
