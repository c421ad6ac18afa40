#pragma once
#include "platform/core/Math.h"

namespace Engine {

// An axis-aligned box in world space, kept as centre and half size.
// Containment and intersection include the surface, so touching counts.
class Bounds {
public:
    Bounds() = default;
    Bounds(const Vector3& center, const Vector3& size) : _center(center), _extents(size * 0.5f) {}

    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& c) { _center = c; }
    Vector3 Size() const { return _extents * 2.0f; }
    void SetSize(const Vector3& s) { _extents = s * 0.5f; }
    const Vector3& Extents() const { return _extents; }
    void SetExtents(const Vector3& e) { _extents = e; }
    Vector3 Min() const { return _center - _extents; }
    Vector3 Max() const { return _center + _extents; }
    void SetMinMax(const Vector3& min, const Vector3& max) {
        _extents = (max - min) * 0.5f;
        _center = min + _extents;
    }

    bool Contains(const Vector3& p) const {
        Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // The point itself when inside, else the nearest point of the surface.
    Vector3 ClosestPoint(const Vector3& p) const { return glm::clamp(p, Min(), Max()); }
    float SqrDistance(const Vector3& p) const { return glm::length2(ClosestPoint(p) - p); }
    bool Intersects(const Bounds& o) const {
        Vector3 a = Min(), b = Max(), c = o.Min(), d = o.Max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }

    void Encapsulate(const Vector3& p) { SetMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
    void Encapsulate(const Bounds& o) { SetMinMax(glm::min(Min(), o.Min()), glm::max(Max(), o.Max())); }
    // Grows the size by `amount` on every axis.
    void Expand(float amount) { _extents += Vector3(amount * 0.5f); }

    bool operator==(const Bounds&) const = default;

private:
    Vector3 _center{0.0f};
    Vector3 _extents{0.0f};
};

}  // namespace Engine
