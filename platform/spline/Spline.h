#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rx/Rx.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/spline/SplinePoint.h"
#include "platform/spline/SplineSample.h"

namespace Engine {

// Which frame point positions and samples are given in.
enum class Space { World, Local };

// A curve through control points. Percent runs 0..1 with every segment getting an equal share
// (not proportional to distance): with N points, segment k covers [k/(N-1), (k+1)/(N-1)]
// (N segments when closed). Points are stored relative to the object's transform, so the curve
// follows it, unless the spline's own space is World (points then stay put in the world).
// Distances (Travel, CalculateLength, Project) are world units and come from a cached table of
// samples that is rebuilt lazily after a change or a move, or at once by RebuildImmediate.
class Spline : public Component {
public:
    // Bezier reads the points' tangent handles; BSpline smooths without passing through points.
    enum class Type { CatmullRom, Linear, Bezier, BSpline };
    enum class Direction { Forward, Backward };
    void Fields(FieldVisitor& v) override;

    Type GetType() const { return _type; }
    void SetType(Type type);
    bool IsClosed() const { return _closed; }
    // A closed spline needs at least 3 points; with fewer it is treated as open.
    void SetClosed(bool closed);
    // Local: points are relative to the transform (the default). World: points are world positions.
    Space GetSpace() const { return _space; }
    void SetSpace(Space space);
    // Resolution of the distance table (and of nothing else: Evaluate is always exact).
    int SamplesPerSegment() const { return _samplesPerSegment; }
    void SetSamplesPerSegment(int samples);

    size_t PointCount() const { return _points.size(); }
    SplinePoint GetPoint(size_t index, Space space = Space::World) const;
    std::vector<SplinePoint> GetPoints(Space space = Space::World) const;
    void SetPoint(size_t index, const SplinePoint& point, Space space = Space::World);
    void SetPoints(const std::vector<SplinePoint>& points, Space space = Space::World);

    // Number of segments the percent range is split into.
    size_t SegmentCount() const;

    SplineSample Evaluate(double percent, Space space = Space::World) const;
    // Fills `result` (world space), for loops that reuse one sample.
    void Evaluate(double percent, SplineSample& result) const { result = Evaluate(percent, Space::World); }
    Vector3 EvaluatePosition(double percent, Space space = Space::World) const;

    // The percent reached by moving `distance` world units from `start`, clamped to [0, 1].
    double Travel(double start, float distance, Direction direction = Direction::Forward) const;
    // World length of the curve between two percents.
    double CalculateLength(double from = 0.0, double to = 1.0) const;
    // The point of the curve nearest to `worldPoint` with a percent in [from, to].
    SplineSample Project(const Vector3& worldPoint, double from = 0.0, double to = 1.0) const;

    // Rebuilds the distance table now instead of on the next read.
    void RebuildImmediate();

    // From stored point coordinates to world: the object's transform, or identity when the
    // spline's space is World or it has no object.
    Matrix4 WorldMatrix() const;

    // Fires on every change of points or shape; the version counts those changes.
    Rx::Observable<Rx::Unit> Changed() const { return _changed.AsObservable(); }
    uint64_t Version() const { return _version; }

private:
    struct CacheEntry {
        Vector3 position;  // world
        double distance;   // world, from percent 0
    };
    struct SegmentBounds {
        Vector3 center;  // world; the sphere holds every table entry of the segment
        float radius;
    };
    // One segment as a polynomial in its parameter t (0..1), in stored coordinates.
    struct Cubic {
        Vector3 c0, c1, c2, c3;
        Vector3 Position(float t) const { return c0 + t * (c1 + t * (c2 + t * c3)); }
        Vector3 Derivative(float t) const { return c1 + t * (2.0f * c2 + 3.0f * t * c3); }
    };
    struct WorldFrame {
        Matrix4 matrix{1.0f};
        Quaternion rotation = Math::Identity();
    };

    void MarkChanged();
    bool Closed() const { return _closed && _points.size() >= 3; }
    bool FollowsTransform() const { return HasOwner() && _space == Space::Local; }
    void CheckIndex(size_t index) const;
    SplinePoint ToWorld(const SplinePoint& local) const;
    SplinePoint ToLocal(const SplinePoint& given) const;
    // Splits a percent into a segment index and the parameter within it.
    void Locate(double percent, size_t& segment, double& t) const;
    Vector3 ControlPosition(long index) const;  // with mirrored points beyond open ends
    const SplinePoint& WrappedPoint(size_t index) const { return _points[index % _points.size()]; }
    Cubic SegmentCurve(size_t segment) const;
    Vector3 FallbackTangent(size_t segment) const;
    // The transform's world pose, recomputed only when its stamp along the parent chain moved.
    const WorldFrame& World() const;
    void EnsureCache() const;
    void BuildCache(const Matrix4& world) const;
    double DistanceAt(double percent) const;
    double PercentAtDistance(double distance) const;
    double EntryPercent(size_t i) const { return double(i) / double(_cache.size() - 1); }

    std::vector<SplinePoint> _points;
    Type _type = Type::CatmullRom;
    bool _closed = false;
    Space _space = Space::Local;
    int _samplesPerSegment = 16;
    uint64_t _version = 0;
    Rx::Subject<Rx::Unit> _changed;

    // Distance table: entry i is at percent i / (entries - 1), so segment ends are exact entries.
    mutable WorldFrame _world;
    mutable uint64_t _worldStamp = UINT64_MAX;

    mutable std::vector<CacheEntry> _cache;
    mutable std::vector<SegmentBounds> _bounds;
    mutable size_t _cachePerSegment = 1;
    mutable std::vector<float> _scratch;  // Project's per-group bounds
    mutable bool _cacheValid = false;
    mutable Matrix4 _cacheMatrix{1.0f};
};

// Registers "Spline" and "SplineMesh".
void RegisterSplineComponents(ComponentRegistry& registry);

}  // namespace Engine
