#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshData.h"

namespace Engine::MeshShapes {

// What every mesh made in code is built from: boxes, surfaces of revolution, ellipsoids and
// cylinders, in vertex colours, with normals from the faces.

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float TwoPi = 2.0f * Pi;

inline Vector4 Rgb(float r, float g, float b, float a = 1.0f) { return {r, g, b, a}; }

inline Matrix4 Translate(const Vector3& v) { return glm::translate(Matrix4(1.0f), v); }
inline Matrix4 Scale(const Vector3& v) { return glm::scale(Matrix4(1.0f), v); }
inline Matrix4 RotateX(float degrees) { return glm::rotate(Matrix4(1.0f), degrees * Math::Deg2Rad, Vector3(1, 0, 0)); }
inline Matrix4 RotateZ(float degrees) { return glm::rotate(Matrix4(1.0f), degrees * Math::Deg2Rad, Vector3(0, 0, 1)); }

inline float Smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Positions, colours and triangles; normals come last, from the faces (SmoothNormals), so that
// every builder only has to wind its triangles the right way round.
struct Builder {
    MeshData& m;

    uint32_t Vertex(const Vector3& p, const Vector4& c) {
        m.positions.push_back(p);
        m.colors.push_back(c);
        return uint32_t(m.positions.size() - 1);
    }
    // Skips slivers: they carry no normal and would only break the winding rule.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const Vector3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        if (glm::length2(n) < 1e-14f) return;
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    // Winds the triangle to face `outward`.
    void Facing(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward) {
        const Vector3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
        Triangle(a, b, c);
    }
    void Quad(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, const Vector4& color,
              const Vector3& outward) {
        const uint32_t a = Vertex(p0, color), b = Vertex(p1, color), c = Vertex(p2, color), d = Vertex(p3, color);
        Facing(a, b, c, outward);
        Facing(a, c, d, outward);
    }

    // Faces of a box, as a mask for Box: the one towards -axis or +axis (0 x, 1 y, 2 z).
    static constexpr unsigned Face(int axis, bool positive) { return 1u << (axis * 2 + (positive ? 1 : 0)); }
    static constexpr unsigned AllFaces = 0x3fu;

    // An axis-aligned box (then carried by `transform`), one colour per box, hard edges; only the
    // faces in `faces` (a face that lies on the ground or against another box is never seen).
    void Box(const Vector3& center, const Vector3& half, const Vector4& color, const Matrix4& transform = Matrix4(1.0f),
             unsigned faces = AllFaces) {
        auto at = [&](float x, float y, float z) {
            return Vector3(transform * Vector4(center + Vector3(x, y, z) * half, 1.0f));
        };
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
        for (int axis = 0; axis < 3; ++axis) {
            for (float s : {-1.0f, 1.0f}) {
                if (!(faces & Face(axis, s > 0.0f))) continue;
                Vector3 n(0.0f);
                n[axis] = s;
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                Vector3 corners[4];
                const float du[4] = {-1, 1, 1, -1}, dv[4] = {-1, -1, 1, 1};
                for (int k = 0; k < 4; ++k) {
                    Vector3 p(0.0f);
                    p[axis] = s;
                    p[u] = du[k];
                    p[v] = dv[k];
                    corners[k] = at(p.x, p.y, p.z);
                }
                Quad(corners[0], corners[1], corners[2], corners[3], color, normalMatrix * n);
            }
        }
    }

    // A surface of revolution about y (then carried by `transform`). The profile runs from the
    // bottom to the top as (radius, height); a repeated point makes a hard edge. `shape` may
    // bend each ring point: it gets the angle and the profile index and returns (radius scale,
    // height offset).
    struct ProfilePoint {
        float r, y;
        Vector4 color;
    };
    void Lathe(const std::vector<ProfilePoint>& profile, int segments, const Matrix4& transform = Matrix4(1.0f),
               const std::function<Vector2(float, size_t)>& shape = nullptr) {
        const uint32_t first = uint32_t(m.positions.size());
        for (size_t i = 0; i < profile.size(); ++i) {
            for (int j = 0; j < segments; ++j) {
                const float a = TwoPi * float(j) / float(segments);
                Vector2 s = shape ? shape(a, i) : Vector2(1.0f, 0.0f);
                const Vector3 local(profile[i].r * s.x * std::cos(a), profile[i].y + s.y,
                                    profile[i].r * s.x * std::sin(a));
                Vertex(Vector3(transform * Vector4(local, 1.0f)), profile[i].color);
            }
        }
        const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
        for (size_t i = 0; i + 1 < profile.size(); ++i) {
            for (int j = 0; j < segments; ++j) {
                const uint32_t a = first + uint32_t(i * segments + j), b = a + uint32_t(segments);
                const uint32_t c = first + uint32_t(i * segments + (j + 1) % segments), d = c + uint32_t(segments);
                if (mirrored) {
                    Triangle(a, c, b);
                    Triangle(c, d, b);
                } else {
                    Triangle(a, b, c);
                    Triangle(c, b, d);
                }
            }
        }
    }

    // A closed lathe sphere of radius 1 about the origin, carried by `transform` (an ellipsoid).
    void Ellipsoid(const Matrix4& transform, const Vector4& color, int segments = 20, int rings = 12) {
        std::vector<ProfilePoint> profile;
        for (int i = 0; i <= rings; ++i) {
            const float t = -Pi * 0.5f + Pi * float(i) / float(rings);
            profile.push_back({std::cos(t), std::sin(t), color});
        }
        profile.front().r = profile.back().r = 0.0f;
        Lathe(profile, segments, transform);
    }
    // Its top half only, open at the equator: for a part that sinks into another so deep that no
    // camera above it sees its lower half. `rings` over the half.
    void Dome(const Matrix4& transform, const Vector4& color, int segments, int rings) {
        std::vector<ProfilePoint> profile;
        for (int i = 0; i <= rings; ++i) {
            const float t = Pi * 0.5f * float(i) / float(rings);
            profile.push_back({std::cos(t), std::sin(t), color});
        }
        profile.back().r = 0.0f;
        Lathe(profile, segments, transform);
    }

    // A cylinder along y from y0 to y1 with flat caps.
    void Cylinder(float radius, float y0, float y1, const Vector4& color, int segments = 16,
                  const Matrix4& transform = Matrix4(1.0f)) {
        Lathe({{0, y0, color},
               {radius, y0, color},
               {radius, y0, color},
               {radius, y1, color},
               {radius, y1, color},
               {0, y1, color}},
              segments, transform);
    }
};

// Area-weighted vertex normals from the faces.
void SmoothNormals(MeshData& m);
// Normals of the same triangles laid over other positions (a blend shape's target).
std::vector<Vector3> NormalsFor(const MeshData& m, const std::vector<Vector3>& positions);
// Normals from the faces, no texture coordinates: the last step of every builder.
void Finish(MeshData& m);

}  // namespace Engine::MeshShapes
