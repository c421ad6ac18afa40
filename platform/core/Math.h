#pragma once
// Vector maths for the whole codebase: left-handed, y up, z forward, x right; Euler in degrees.
#ifndef GLM_FORCE_XYZW_ONLY
#define GLM_FORCE_XYZW_ONLY
#endif
#ifndef GLM_ENABLE_EXPERIMENTAL
#define GLM_ENABLE_EXPERIMENTAL
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

#include <cmath>
#include <limits>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  // glm::quat(w, x, y, z)
using Matrix4 = glm::mat4;

namespace Math {

inline constexpr float Deg2Rad = 3.14159265358979323846f / 180.0f;
inline constexpr float Rad2Deg = 180.0f / 3.14159265358979323846f;

inline Vector3 Forward() { return {0, 0, 1}; }
inline Vector3 Up() { return {0, 1, 0}; }
inline Vector3 Right() { return {1, 0, 0}; }

inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

// a * b for two affine matrices (bottom row 0 0 0 1, as every transform's is): the terms a full
// product adds for that row are exact zeros and ones, so this gives the same numbers for about
// half the sums.
inline Matrix4 AffineProduct(const Matrix4& a, const Matrix4& b) {
    Matrix4 m;
    for (int j = 0; j < 3; ++j) m[j] = a[0] * b[j][0] + a[1] * b[j][1] + a[2] * b[j][2];
    m[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
    return m;
}

inline Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * Deg2Rad, glm::normalize(axis));
}

// Euler degrees applied z, then x, then y: q = qy * qx * qz.
inline Quaternion Euler(const Vector3& degrees) {
    return AngleAxis(degrees.y, Up()) * AngleAxis(degrees.x, Right()) * AngleAxis(degrees.z, Forward());
}
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }

inline float NormalizeAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

// Inverse of Euler(); angles normalised to [0, 360).
inline Vector3 ToEuler(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    // Rotation matrix of q = Ry * Rx * Rz; m[col][row].
    glm::mat3 m = glm::mat3_cast(q);
    float sx = -m[2][1];  // row 1, col 2
    sx = glm::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {NormalizeAngle(x * Rad2Deg), NormalizeAngle(y * Rad2Deg), NormalizeAngle(z * Rad2Deg)};
}

// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
inline Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up()) {
    Vector3 f = glm::length2(forward) < 1e-12f ? Forward() : glm::normalize(forward);
    Vector3 r = glm::cross(up, f);
    if (glm::length2(r) < 1e-12f) r = glm::cross(Vector3(0, 0, 1) == f ? Vector3(0, 1, 0) : Vector3(0, 0, 1), f);
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

// Counters the player keeps (money, levels) stop at the int range instead of wrapping around.
inline int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
inline int SaturatingSub(int a, int b) {
    int difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
// A float turned into an int without leaving the range (a plain cast of 1e20 or NaN is undefined).
inline int SaturatingToInt(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace Math
}  // namespace Engine
