/*
 * Evaluates a curve shaped by a list of control points, and measures and searches it by arc
 * length. Locate turns a percent into a segment and a parameter t, SegmentCurve gives that
 * segment's cubic, and Evaluate adds size, colour and an orientation. Travel, CalculateLength and
 * Project use a table of world positions and running distances, which EnsureCache rebuilds after
 * an edit or a change of the world matrix. Percent is spread evenly over the segments, not over
 * the length, so equal percent steps can cover unequal distances.
 */
#include "platform/spline/Spline.h"

#include "platform/scene/Fields.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/scene/GameObject.h"

namespace Engine {

namespace {

using json = nlohmann::json;

double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

const char* TypeToString(Spline::Type type) {
    switch (type) {
    case Spline::Type::Linear: return "Linear";
    case Spline::Type::Bezier: return "Bezier";
    case Spline::Type::BSpline: return "BSpline";
    default: return "CatmullRom";
    }
}

// A value that is not a string matches no name and ends in the same error as an unknown one.
Spline::Type TypeFromJson(const json& j) {
    const std::string name = j.is_string() ? j.get<std::string>() : std::string();
    if (name == "CatmullRom") return Spline::Type::CatmullRom;
    if (name == "Linear") return Spline::Type::Linear;
    if (name == "Bezier") return Spline::Type::Bezier;
    if (name == "BSpline") return Spline::Type::BSpline;
    throw json::type_error::create(302, "expected one of \"CatmullRom\", \"Linear\", \"Bezier\", \"BSpline\"", &j);
}

Space SpaceFromJson(const json& j) {
    const std::string name = j.is_string() ? j.get<std::string>() : std::string();
    if (name == "Local") return Space::Local;
    if (name == "World") return Space::World;
    throw json::type_error::create(302, "expected \"Local\" or \"World\"", &j);
}

}  // namespace

// Points are read and written as local, which stores them unchanged, so it does not matter whether
// "points" or "space" is visited first.
void Spline::Fields(FieldVisitor& v) {
    // Through the setters, so that loaded data invalidates the distance table like any edit.
    v.Value(
        "points", [this](const json& j) { SetPoints(j.get<std::vector<SplinePoint>>(), Space::Local); },
        [this] { return json(_points); });
    // "curve", since "type" in a data file names the component itself.
    v.Value(
        "curve", [this](const json& j) { SetType(TypeFromJson(j)); }, [this] { return json(TypeToString(_type)); });
    v.Value(
        "closed", [this](const json& j) { SetClosed(j.get<bool>()); }, [this] { return json(_closed); });
    v.Value(
        "space", [this](const json& j) { SetSpace(SpaceFromJson(j)); },
        [this] { return json(_space == Space::World ? "World" : "Local"); });
    v.Value(
        "samplesPerSegment", [this](const json& j) { SetSamplesPerSegment(j.get<int>()); },
        [this] { return json(_samplesPerSegment); });
}

void Spline::SetType(Type type) {
    // Setting the same value again must not raise the version, drop the table or notify observers.
    if (type == _type) return;
    _type = type;
    MarkChanged();
}

void Spline::SetClosed(bool closed) {
    if (closed == _closed) return;
    _closed = closed;
    MarkChanged();
}

void Spline::SetSpace(Space space) {
    if (space == _space) return;
    _space = space;
    MarkChanged();
}

void Spline::SetSamplesPerSegment(int samples) {
    // BuildCache divides by this number and needs at least one step per segment.
    if (samples < 1) throw InvalidOperationException("Spline samples per segment must be at least 1");
    if (samples == _samplesPerSegment) return;
    _samplesPerSegment = samples;
    _cacheValid = false;  // only the distance table depends on it
}

void Spline::CheckIndex(size_t index) const {
    if (index >= _points.size())
        throw InvalidOperationException("Spline point index " + std::to_string(index) + " is out of range (" +
                                        std::to_string(_points.size()) + " points)");
}

// Tangents are offsets, so they take the matrix without its translation. The normal takes only the
// rotation, so that uneven scale does not tilt it. A spline that does not follow its transform
// stores its points as they are.
SplinePoint Spline::ToWorld(const SplinePoint& local) const {
    if (!FollowsTransform()) return local;
    const WorldFrame& world = World();
    const Matrix4& m = world.matrix;
    const glm::mat3 linear(m);
    SplinePoint p = local;
    p.position = Vector3(m * Vector4(local.position, 1.0f));
    p.tangent = linear * local.tangent;
    p.tangent2 = linear * local.tangent2;
    p.normal = world.rotation * local.normal;
    return p;
}

// The reverse of ToWorld. The world matrix must be invertible, so no scale axis along the parent
// chain may be zero.
SplinePoint Spline::ToLocal(const SplinePoint& given) const {
    if (!FollowsTransform()) return given;
    const WorldFrame& world = World();
    const Matrix4 inverse = glm::inverse(world.matrix);
    const glm::mat3 linear(inverse);
    SplinePoint p = given;
    p.position = Vector3(inverse * Vector4(given.position, 1.0f));
    p.tangent = linear * given.tangent;
    p.tangent2 = linear * given.tangent2;
    p.normal = glm::inverse(world.rotation) * given.normal;
    return p;
}

SplinePoint Spline::GetPoint(size_t index, Space space) const {
    CheckIndex(index);
    return space == Space::World ? ToWorld(_points[index]) : _points[index];
}

std::vector<SplinePoint> Spline::GetPoints(Space space) const {
    std::vector<SplinePoint> out;
    out.reserve(_points.size());
    for (auto& p : _points) out.push_back(space == Space::World ? ToWorld(p) : p);
    return out;
}

void Spline::SetPoint(size_t index, const SplinePoint& point, Space space) {
    CheckIndex(index);
    _points[index] = space == Space::World ? ToLocal(point) : point;
    MarkChanged();
}

void Spline::SetPoints(const std::vector<SplinePoint>& points, Space space) {
    if (space == Space::World && FollowsTransform()) {
        _points.clear();
        _points.reserve(points.size());
        for (auto& p : points) _points.push_back(ToLocal(p));
    } else {
        _points = points;
    }
    MarkChanged();
}

// The version and the table flag change before observers are told, so an observer that measures
// the spline at once gets a fresh table.
void Spline::MarkChanged() {
    ++_version;
    _cacheValid = false;
    _changed.OnNext(Rx::Unit{});
}

size_t Spline::SegmentCount() const {
    if (_points.size() < 2) return 0;
    // A closed spline has one more segment, from the last point back to the first: 4 points give 3
    // segments when open and 4 when closed.
    return Closed() ? _points.size() : _points.size() - 1;
}

void Spline::Locate(double percent, size_t& segment, double& t) const {
    const size_t m = SegmentCount();
    if (m == 0) {
        segment = 0;
        t = 0.0;
        return;
    }
    // With 4 segments, percent 0.625 gives x = 2.5, so segment 2 and t = 0.5. Percent 1 gives x =
    // 4, which is held at segment 3 with t = 1, the end of the last segment.
    const double x = Clamp01(percent) * double(m);
    segment = std::min(size_t(x), m - 1);
    t = x - double(segment);
}

Vector3 Spline::ControlPosition(long index) const {
    const long n = long(_points.size());
    // The second modulo handles negative indices, for which % gives a negative result: with 5
    // points, index -1 becomes 4.
    if (Closed()) return _points[size_t(((index % n) + n) % n)].position;
    // Mirrored beyond the ends, so that the curve starts and ends on the end points heading at
    // their neighbours (for B-splines too).
    if (index < 0) return 2.0f * _points[0].position - _points[1].position;
    if (index >= n) return 2.0f * _points[n - 1].position - _points[n - 2].position;
    return _points[size_t(index)].position;
}

// Returns the coefficients of c0 + t*c1 + t^2*c2 + t^3*c3 in this order, for t from 0 to 1;
// Project relies on that form. It needs at least two points, because ControlPosition mirrors a
// neighbour at the open ends.
Spline::Cubic Spline::SegmentCurve(size_t segment) const {
    const long k = long(segment);
    const Vector3 p1 = ControlPosition(k), p2 = ControlPosition(k + 1);
    if (_type == Type::Linear) return {p1, p2 - p1, Vector3(0.0f), Vector3(0.0f)};
    const Vector3 p0 = ControlPosition(k - 1), p3 = ControlPosition(k + 2);
    switch (_type) {
    case Type::Bezier: {
        const SplinePoint& a = WrappedPoint(segment);
        const SplinePoint& b = WrappedPoint(segment + 1);
        // Zero handles fall back to the Catmull-Rom ones, so a plain list of points stays smooth.
        const Vector3 h1 = p1 + (a.tangent2 != Vector3(0.0f) ? a.tangent2 : (p2 - p0) / 6.0f);
        const Vector3 h2 = p2 + (b.tangent != Vector3(0.0f) ? b.tangent : (p1 - p3) / 6.0f);
        // The Bezier form with control points p1, h1, h2, p2, multiplied out into powers of t. At
        // t = 1 the four terms add up to p2.
        return {p1, 3.0f * (h1 - p1), 3.0f * (p1 - 2.0f * h1 + h2), -p1 + 3.0f * h1 - 3.0f * h2 + p2};
    }
    case Type::BSpline:
        // This curve passes near its inner points, not through them: neighbours at 0 around a
        // point at 6 give a start of 24 / 6 = 4. With the mirrored p0 = 2*p1 - p2 at an open end
        // the same formula gives exactly p1.
        return {(p0 + 4.0f * p1 + p2) / 6.0f, (p2 - p0) / 2.0f, (p0 - 2.0f * p1 + p2) / 2.0f,
                (-p0 + 3.0f * p1 - 3.0f * p2 + p3) / 6.0f};
    default:  // Catmull-Rom
        // Passes through p1 and p2, and the slope at each is half the distance between its two
        // neighbours. Evenly spaced points 0, 1, 2, 3 give the coefficients 1, 1, 0, 0, a straight
        // line at constant speed.
        return {p1, 0.5f * (p2 - p0), 0.5f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3),
                0.5f * (-p0 + 3.0f * p1 - 3.0f * p2 + p3)};
    }
}

Vector3 Spline::FallbackTangent(size_t segment) const {
    // Repeated points leave no derivative: face the nearest real chord instead.
    const size_t n = _points.size();
    // Looks onward first and then back. For points A, A, B, segment 0 has no length, so the chord
    // from A to B is used. The limit applies to squared length, so chords up to about 1e-6 count
    // as repeated points.
    for (size_t i = segment; i + 1 < n; ++i) {
        Vector3 chord = _points[i + 1].position - _points[i].position;
        if (glm::length2(chord) > 1e-12f) return chord;
    }
    for (size_t i = std::min(segment, n - 1); i > 0; --i) {
        Vector3 chord = _points[i].position - _points[i - 1].position;
        if (glm::length2(chord) > 1e-12f) return chord;
    }
    // All points coincide, so any direction will do, as long as it can be normalised.
    return Math::Forward();
}

const Spline::WorldFrame& Spline::World() const {
    static const WorldFrame identity;
    if (!FollowsTransform()) return identity;
    // Stamps come from one growing clock, so a change of any transform up the chain, or of a
    // parent, gives a new maximum. Comparing it saves building the matrices on each call.
    const uint64_t stamp = GetTransform().ChainVersion();
    if (stamp != _worldStamp) {
        _worldStamp = stamp;
        _world.matrix = GetTransform().LocalToWorldMatrix();
        _world.rotation = GetTransform().Rotation();
    }
    return _world;
}

Matrix4 Spline::WorldMatrix() const { return World().matrix; }

SplineSample Spline::Evaluate(double percent, Space space) const {
    if (_points.empty())
        throw InvalidOperationException("Spline has no points" +
                                        (HasOwner() ? ": " + GetGameObject().Path() : std::string()));
    size_t segment;
    double t;
    Locate(percent, segment, t);
    const float tf = float(t);

    // With a single point both ends are that point, so size, colour and normal come from it and
    // the tangent stays the default forward.
    const SplinePoint& a = _points[std::min(segment, _points.size() - 1)];
    const SplinePoint& b = _points.size() < 2 ? a : WrappedPoint(segment + 1);
    Vector3 position = a.position, tangent = Math::Forward();
    if (_points.size() >= 2) {
        const Cubic curve = SegmentCurve(segment);
        position = curve.Position(tf);
        tangent = curve.Derivative(tf);
        // Without this, normalising a zero derivative below would produce NaN axes.
        if (glm::length2(tangent) < 1e-12f) tangent = FallbackTangent(segment);
    }

    SplineSample s;
    s.percent = Clamp01(percent);
    s.size = Math::Lerp(a.size, b.size, tf);
    s.color = a.color + (b.color - a.color) * tf;
    Vector3 normal = Math::Lerp(a.normal, b.normal, tf);
    // Opposite normals cancel halfway: (0, 1, 0) and (0, -1, 0) at t = 0.5 give a zero vector,
    // which has no direction.
    if (glm::length2(normal) < 1e-12f) normal = Math::Up();

    if (space == Space::World && FollowsTransform()) {
        const WorldFrame& world = World();
        position = Vector3(world.matrix * Vector4(position, 1.0f));
        tangent = glm::mat3(world.matrix) * tangent;
        normal = world.rotation * normal;
    }
    s.position = position;
    // The frame is built here rather than read back from the quaternion: same axes, less work.
    const Vector3 f = glm::normalize(tangent);
    // Points to the right. It vanishes when the normal runs along the tangent, which the next
    // check catches before normalising.
    Vector3 r = glm::cross(normal, f);
    if (glm::length2(r) < 1e-12f) {
        s.rotation = Math::LookRotation(f, normal);  // up along the curve: let it pick a side
        s.forward = s.rotation * Math::Forward();
        s.up = s.rotation * Math::Up();
        s.right = s.rotation * Math::Right();
        return s;
    }
    r = glm::normalize(r);
    s.forward = f;
    s.right = r;
    // Up is rebuilt from the other two axes, so it is perpendicular to the curve even when the
    // stored normal leans. The normal only chooses the roll.
    s.up = glm::cross(f, r);
    s.rotation = glm::normalize(glm::quat_cast(glm::mat3(r, s.up, f)));
    return s;
}

// Gives the same position as Evaluate, without the cost of the tangent and the frame.
Vector3 Spline::EvaluatePosition(double percent, Space space) const {
    if (_points.empty()) return Evaluate(percent, space).position;  // reports the empty spline
    size_t segment;
    double t;
    Locate(percent, segment, t);
    Vector3 p = _points.size() < 2 ? _points[0].position : SegmentCurve(segment).Position(float(t));
    if (space == Space::World && FollowsTransform()) p = Vector3(WorldMatrix() * Vector4(p, 1.0f));
    return p;
}

// Must run before the table is read. It changes cached members although it is const, so calls on
// one spline from several threads need a lock outside.
void Spline::EnsureCache() const {
    const Matrix4& m = World().matrix;
    // The table is in world units; a moved or rotated object needs a new one.
    if (!_cacheValid || m != _cacheMatrix) BuildCache(m);
}

void Spline::RebuildImmediate() { BuildCache(World().matrix); }

// Fills the table with samplesPerSegment entries per segment plus one for the very end, evenly
// spaced in percent. 3 segments of 10 samples give 31 entries, and entry 15 stands for percent
// 0.5, the middle of segment 1. One bounding sphere per segment follows, for Project.
void Spline::BuildCache(const Matrix4& world) const {
    _cacheMatrix = world;
    _cacheValid = true;
    _cache.clear();
    _bounds.clear();
    if (_points.empty()) return;
    const size_t m = SegmentCount();
    // One point gives a single entry and no spheres. The readers of the table treat fewer than two
    // entries as a curve without length.
    if (m == 0) {
        _cache.push_back({Vector3(world * Vector4(_points[0].position, 1.0f)), 0.0});
        return;
    }
    const size_t perSegment = size_t(_samplesPerSegment);
    const glm::mat3 linear(world);
    const double h = 1.0 / double(perSegment);
    // Three-point Gauss-Legendre on |C'(t)| per step: arc length, not the chord.
    const double gx = std::sqrt(0.6) * 0.5 * h;

    _cache.reserve(m * perSegment + 1);
    double distance = 0.0;
    for (size_t seg = 0; seg < m; ++seg) {
        const Cubic curve = SegmentCurve(seg);
        // The derivative goes through the world matrix, so a scaled object measures its scaled
        // length.
        auto speed = [&](double t) { return double(glm::length(linear * curve.Derivative(float(t)))); };
        for (size_t s = 0; s < perSegment; ++s) {
            const double t0 = double(s) * h;
            // Stored before this step's length is added, so an entry holds the distance from the
            // start up to its own position.
            _cache.push_back({Vector3(world * Vector4(curve.Position(float(t0)), 1.0f)), distance});
            const double mid = t0 + 0.5 * h;
            // The weights add up to 2 and the factor is half the step, so a constant speed adds
            // speed * h: speed 6 with h = 0.1 adds 0.6.
            distance += 0.5 * h * (5.0 / 9.0 * speed(mid - gx) + 8.0 / 9.0 * speed(mid) + 5.0 / 9.0 * speed(mid + gx));
        }
    }
    // Each segment's end is the next one's first entry; only the last segment needs an entry of
    // its own for its end.
    _cache.push_back({Vector3(world * Vector4(SegmentCurve(m - 1).Position(1.0f), 1.0f)), distance});

    _cachePerSegment = perSegment;
    _bounds.reserve(m);
    for (size_t seg = 0; seg < m; ++seg) {
        const size_t begin = seg * perSegment, end = begin + perSegment;  // inclusive: shared end entry
        Vector3 lo = _cache[begin].position, hi = lo;
        for (size_t i = begin + 1; i <= end; ++i) {
            lo = glm::min(lo, _cache[i].position);
            hi = glm::max(hi, _cache[i].position);
        }
        const Vector3 center = 0.5f * (lo + hi);
        float radius = 0.0f;
        for (size_t i = begin; i <= end; ++i) radius = std::max(radius, glm::length(_cache[i].position - center));
        // Slightly enlarged, so that rounding does not leave an entry outside its sphere and make
        // Project skip a group that holds the nearest point.
        _bounds.push_back({center, radius * 1.0001f + 1e-5f});
    }
}

// Interpolates between the two entries around the percent: with 31 entries, 0.55 gives x = 16.5,
// halfway between entries 16 and 17. The caller must have called EnsureCache.
double Spline::DistanceAt(double percent) const {
    const size_t n = _cache.size();
    if (n < 2) return 0.0;
    const double x = Clamp01(percent) * double(n - 1);
    // Held at n - 2 so that entry i + 1 exists; percent 1 then reads the last entry with f = 1.
    const size_t i = std::min(size_t(x), n - 2);
    const double f = x - double(i);
    return _cache[i].distance + f * (_cache[i + 1].distance - _cache[i].distance);
}

double Spline::PercentAtDistance(double distance) const {
    const size_t n = _cache.size();
    if (n < 2 || distance <= 0.0) return 0.0;
    // Written so that a table spoilt by inf or NaN (points far beyond any level) ends the search too.
    if (!(distance < _cache.back().distance)) return 1.0;
    // Finding the first entry strictly beyond the distance keeps the span above zero even where
    // repeated points give equal distances. For distances 0, 2, 2, 5 and a target of 3, j is 3 and
    // i is 2, so f = 1/3 and the percent is (2 + 1/3) / 3, about 0.78.
    auto it = std::upper_bound(_cache.begin(), _cache.end(), distance,
                               [](double d, const CacheEntry& e) { return d < e.distance; });
    const size_t j = std::clamp<size_t>(size_t(it - _cache.begin()), 1, n - 1);  // the first entry beyond
    const size_t i = j - 1;
    const double span = _cache[j].distance - _cache[i].distance;
    const double f = (distance - _cache[i].distance) / span;
    return f == 0.0 ? EntryPercent(i) : (double(i) + f) / double(n - 1);
}

// Moves along the curve by arc length and returns the new percent. It stops at 0 and 1, on a
// closed spline too, so a caller that wants to go round has to wrap the rest itself. A negative
// distance moves against the given direction.
double Spline::Travel(double start, float distance, Direction direction) const {
    EnsureCache();
    if (_cache.size() < 2 || distance == 0.0f) return Clamp01(start);
    const double signedDistance = direction == Direction::Forward ? double(distance) : -double(distance);
    return PercentAtDistance(DistanceAt(start) + signedDistance);
}

// The order of the two percents does not matter, and on a closed spline the part across the seam
// is not taken as a shorter way.
double Spline::CalculateLength(double from, double to) const {
    EnsureCache();
    return std::fabs(DistanceAt(to) - DistanceAt(from));
}

// Finds the nearest point within a percent range in two stages: a coarse search over the table's
// polyline, then a refinement on the true curve around that answer.
SplineSample Spline::Project(const Vector3& worldPoint, double from, double to) const {
    if (_points.empty()) return Evaluate(0.0);  // reports the empty spline
    from = Clamp01(from);
    to = Clamp01(to);
    if (from > to) std::swap(from, to);
    EnsureCache();
    const size_t n = _cache.size();
    if (n < 2 || from == to) return Evaluate(from);

    // Coarse: the nearest point on the polyline of the table, clipped to the range. Groups of
    // entries (one per segment) whose bounding sphere cannot beat the best so far are skipped,
    // starting from the most promising group, so a long spline costs little more than a short one.
    const double steps = double(n - 1);
    // These entries enclose the range: with 31 entries, 0.12 to 0.5 gives first = 3 (from 3.6) and
    // last = 15.
    const size_t first = std::min(size_t(from * steps), n - 2);
    const size_t last = std::min(size_t(std::ceil(to * steps)), n - 1);
    const size_t per = _cachePerSegment;
    // Entry last only closes the piece before it, so last - 1 decides the group. With 10 samples
    // per segment, last = 20 still belongs to group 1.
    const size_t firstGroup = first / per, lastGroup = std::min((last - 1) / per, _bounds.size() - 1);
    double best = from, bestDistance = std::numeric_limits<double>::max();
    auto scan = [&](size_t g) {
        const size_t begin = std::max(first, g * per), end = std::min(last, (g + 1) * per);
        for (size_t i = begin; i < end; ++i) {
            const double p0 = EntryPercent(i), p1 = EntryPercent(i + 1);
            // The first and last pieces may stick out of the range, so each is cut to it before
            // measuring; otherwise the answer could lie outside from and to.
            const double a = std::max(p0, from), b = std::min(p1, to);
            if (a > b) continue;
            const Vector3 q0 = _cache[i].position, q1 = _cache[i + 1].position;
            const Vector3 pa = Math::Lerp(q0, q1, float((a - p0) / (p1 - p0)));
            const Vector3 pb = Math::Lerp(q0, q1, float((b - p0) / (p1 - p0)));
            const Vector3 ab = pb - pa;
            const float len2 = glm::length2(ab);
            // A piece without length has no direction to project on, so its start is taken.
            const float u = len2 > 0 ? Math::Clamp01(glm::dot(worldPoint - pa, ab) / len2) : 0.0f;
            const double d = double(glm::length2(pa + ab * u - worldPoint));
            if (d < bestDistance) {
                bestDistance = d;
                best = a + double(u) * (b - a);
            }
        }
    };
    // Squared lower bounds of the distance to each group, kept in a scratch list between calls.
    _scratch.resize(lastGroup - firstGroup + 1);
    size_t start = firstGroup;
    for (size_t g = firstGroup; g <= lastGroup; ++g) {
        // No entry of the group can be nearer than the distance to the sphere's surface; for a
        // point inside the sphere the bound is 0. It is squared to compare with bestDistance,
        // which is squared too.
        const float d = std::max(0.0f, glm::length(_bounds[g].center - worldPoint) - _bounds[g].radius);
        _scratch[g - firstGroup] = d * d;
        if (_scratch[g - firstGroup] < _scratch[start - firstGroup]) start = g;
    }
    // Starting with the most promising group makes bestDistance small early, so that the loop
    // below can skip more of the others.
    scan(start);
    for (size_t g = firstGroup; g <= lastGroup; ++g)
        if (g != start && double(_scratch[g - firstGroup]) <= bestDistance) scan(g);

    // Fine: on the true curve, in the one or two segments the coarse answer's neighbourhood
    // covers, a safeguarded Newton search for the foot of the perpendicular (in double: near the
    // minimum the squared distance changes below float resolution).
    const glm::dvec3 target(worldPoint);
    const double segments = double(SegmentCount());
    // One table step to each side of the coarse answer, without leaving the requested range.
    const double lo = std::max(from, best - 1.0 / steps), hi = std::min(to, best + 1.0 / steps);
    const size_t lastSegment = SegmentCount() - 1;
    const size_t segLo = std::min(size_t(lo * segments), lastSegment),
                 segHi = std::min(size_t(hi * segments), lastSegment);
    double refined = best, refinedDistance = std::numeric_limits<double>::max();
    for (size_t seg = segLo; seg <= segHi; ++seg) {
        // The window in this segment's own t. With 3 segments, 0.3 to 0.35 becomes 0.9 to 1.05, so
        // segment 0 is searched from 0.9 to 1 and segment 1 from 0 to 0.05.
        const double a = std::clamp(lo * segments - double(seg), 0.0, 1.0);
        const double b = std::clamp(hi * segments - double(seg), 0.0, 1.0);
        if (a > b) continue;
        const Cubic local = SegmentCurve(seg);
        const glm::dmat4 m(_cacheMatrix);
        const glm::dmat3 linear(m);
        // The constant term is a position and takes the translation; the others are directions and
        // take only the linear part. The search then runs in world space, where the distance is
        // meant.
        const glm::dvec3 c0 = glm::dvec3(m * glm::dvec4(glm::dvec3(local.c0), 1.0)), c1 = linear * glm::dvec3(local.c1),
                         c2 = linear * glm::dvec3(local.c2), c3 = linear * glm::dvec3(local.c3);
        auto position = [&](double t) { return c0 + t * (c1 + t * (c2 + t * c3)); };
        // Starts at the coarse answer, or at the nearer border when that lies in the neighbouring
        // segment. tlo and thi enclose the part still to be searched.
        double t = std::clamp(best * segments - double(seg), a, b), tlo = a, thi = b;
        for (int i = 0; i < 40; ++i) {
            const glm::dvec3 offset = position(t) - target;
            const glm::dvec3 d1 = c1 + t * (2.0 * c2 + 3.0 * t * c3), d2 = 2.0 * c2 + 6.0 * t * c3;
            // g is half the derivative of the squared distance and slope is the derivative of g. A
            // positive g means the distance grows with t, so the minimum lies earlier and the
            // upper bound moves down to t; otherwise the lower bound moves up.
            const double g = glm::dot(offset, d1), slope = glm::dot(d1, d1) + glm::dot(offset, d2);
            (g > 0 ? thi : tlo) = t;
            // Where slope is not positive, a Newton step could lead towards a maximum, so the
            // interval is halved instead.
            double next = slope > 0 ? t - g / slope : 0.5 * (tlo + thi);
            // A step that leaves the interval is replaced by its middle. This also lets the search
            // close in on a border when the nearest point lies there; 40 halvings shrink a width
            // of 1 to below 1e-12.
            if (next <= tlo || next >= thi) next = 0.5 * (tlo + thi);
            const bool done = std::fabs(next - t) < 1e-12 || thi - tlo < 1e-12;
            t = next;
            if (done) break;
        }
        const double d = glm::length2(position(t) - target);
        // When the window spans two segments, each gives its own candidate and the nearer one
        // wins.
        if (d < refinedDistance) {
            refinedDistance = d;
            refined = (double(seg) + t) / segments;
        }
    }
    return Evaluate(refined);
}

// Has to run before data that names this component is loaded, and once per registry, since
// registering the same name twice throws.
void RegisterSplineComponents(ComponentRegistry& registry) { registry.Register<Spline>(); }

}  // namespace Engine
