/*
 * Turns a spline into triangles: it samples the curve at a list of percents, makes a ring of
 * vertices at each sample and joins neighbouring rings with quads. Setters store a value and mark
 * the mesh stale; the work waits until GetMesh finds IsDirty true, or Rebuild forces it. Build
 * records the spline, its version and the relative matrix it used, and IsDirty compares them with
 * the present ones, so edits to the spline itself need no call here.
 */
#include "platform/render/SplineMesh.h"

#include "platform/scene/Fields.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/Spline.h"

namespace Engine {

namespace {

using json = nlohmann::json;

double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// A value that is not a string becomes an empty name, so it fails with the same error as an
// unknown name.
SplineMesh::Shape ShapeFromJson(const json& j) {
    const std::string name = j.is_string() ? j.get<std::string>() : std::string();
    if (name == "Ribbon") return SplineMesh::Shape::Ribbon;
    if (name == "Tube") return SplineMesh::Shape::Tube;
    throw json::type_error::create(302, "expected \"Ribbon\" or \"Tube\"", &j);
}

// One cross-section, already in the mesh's space.
struct Ring {
    Vector3 position, forward, up, right;
    float size;
    Vector4 color;
    float v;
};

}  // namespace

// Loading goes through the setters, so values are clamped or rejected as when set in code. The
// spline reference is bound directly; IsDirty notices a new one by comparing pointers.
void SplineMesh::Fields(FieldVisitor& v) {
    v.Field("spline", _spline);
    v.Value(
        "shape", [this](const json& j) { SetShape(ShapeFromJson(j)); },
        [this] { return json(_shape == Shape::Tube ? "Tube" : "Ribbon"); });
    v.Value(
        "width", [this](const json& j) { SetWidth(j.get<float>()); }, [this] { return json(_width); });
    v.Value(
        "thickness", [this](const json& j) { SetThickness(j.get<float>()); }, [this] { return json(_thickness); });
    v.Value(
        "bottom", [this](const json& j) { SetBottom(j.get<bool>()); }, [this] { return json(_bottom); });
    v.Value(
        "radius", [this](const json& j) { SetRadius(j.get<float>()); }, [this] { return json(_radius); });
    v.Value(
        "sides", [this](const json& j) { SetSides(j.get<int>()); }, [this] { return json(_sides); });
    v.Value(
        "samplesPerSegment", [this](const json& j) { SetSamplesPerSegment(j.get<int>()); },
        [this] { return json(_samplesPerSegment); });
    v.Value(
        "uvScale", [this](const json& j) { SetUvScale(j.get<float>()); }, [this] { return json(_uvScale); });
    v.Value(
        "clipFrom", [this](const json& j) { SetClipFrom(j.get<double>()); }, [this] { return json(_clipFrom); });
    v.Value(
        "clipTo", [this](const json& j) { SetClipTo(j.get<double>()); }, [this] { return json(_clipTo); });
}

// Searches the owner again on each call until a spline is found, then keeps it in the mutable
// _spline. SetSpline(nullptr) therefore returns to this lookup.
Spline* SplineMesh::GetSpline() const {
    if (!_spline && HasOwner()) _spline.Reset(GetComponent<Spline>());
    return _spline.Get();
}

void SplineMesh::SetSpline(Spline* spline) {
    _spline.Reset(spline);
    MarkDirty();
}

void SplineMesh::SetShape(Shape shape) {
    _shape = shape;
    MarkDirty();
}

// With 0.0f as the first argument, max also turns NaN into 0, because 0 < NaN is false.
void SplineMesh::SetWidth(float width) {
    _width = std::max(0.0f, width);
    MarkDirty();
}

void SplineMesh::SetBottom(bool bottom) {
    _bottom = bottom;
    MarkDirty();
}

void SplineMesh::SetThickness(float thickness) {
    _thickness = std::max(0.0f, thickness);
    MarkDirty();
}

void SplineMesh::SetRadius(float radius) {
    _radius = std::max(0.0f, radius);
    MarkDirty();
}

void SplineMesh::SetSides(int sides) {
    if (sides < 3) throw InvalidOperationException("SplineMesh needs at least 3 sides, got " + std::to_string(sides));
    _sides = sides;
    MarkDirty();
}

// At least 1 keeps the grid that Build divides by above zero.
void SplineMesh::SetSamplesPerSegment(int samples) {
    if (samples < 1) throw InvalidOperationException("SplineMesh samples per segment must be at least 1");
    _samplesPerSegment = samples;
    MarkDirty();
}

void SplineMesh::SetUvScale(float scale) {
    _uvScale = scale;
    MarkDirty();
}

// The ends are clamped separately and not ordered, so they can be loaded one at a time: (0.5, 1.2)
// is stored as 0.5 and 1. Setting the same clip every frame causes no rebuild.
void SplineMesh::SetClipRange(double from, double to) {
    from = Clamp01(from);
    to = Clamp01(to);
    if (from == _clipFrom && to == _clipTo) return;
    _clipFrom = from;
    _clipTo = to;
    MarkDirty();
}

// Lets IsDirty notice that either object moved. Build places vertices with the world-to-local half
// alone, as its samples are already in world space.
Matrix4 SplineMesh::SplineToMesh(const Spline& spline) const {
    const Matrix4 toMesh = HasOwner() ? GetTransform().WorldToLocalMatrix() : Matrix4(1.0f);
    return toMesh * spline.WorldMatrix();
}

bool SplineMesh::IsDirty() const {
    if (_dirty) return true;
    const Spline* spline = GetSpline();
    if (spline != _builtSpline) return true;
    if (!spline) return false;
    return spline->Version() != _builtSplineVersion || SplineToMesh(*spline) != _builtMatrix;
}

void SplineMesh::Rebuild() { Build(); }

// The reference is to the one mesh that later builds rewrite in place. Read MeshVersion after this
// call, since a build here raises it.
const MeshData& SplineMesh::GetMesh() const {
    if (IsDirty()) Build();
    return _mesh;
}

void SplineMesh::Build() const {
    // Done before the early returns, so a missing spline, no segments or an empty clip leaves an
    // empty mesh that counts as built.
    _mesh.Clear();
    _dirty = false;
    ++_meshVersion;
    const Spline* spline = GetSpline();
    _builtSpline = spline;
    if (!spline) return;
    _builtSplineVersion = spline->Version();
    _builtMatrix = SplineToMesh(*spline);

    const size_t segments = spline->SegmentCount();
    if (segments == 0 || _clipFrom >= _clipTo) return;

    // Sections on a fixed grid of percents plus the two clip ends.
    const double grid = double(segments) * double(_samplesPerSegment);
    const double eps = 1e-9;
    std::vector<double> percents{_clipFrom};
    // Starts at the first grid step past clipFrom. With 2 segments of 10 samples the grid is 20; a
    // clip of 0.12 to 0.28 scales to 2.4 and 5.6, so j runs 3, 4, 5 and adds 0.15, 0.2 and 0.25
    // between the ends.
    for (long j = long(std::floor(_clipFrom * grid)) + 1; double(j) < _clipTo * grid; ++j) {
        const double p = double(j) / grid;
        // A step this close to a clip end would repeat its section and leave a stretch of almost
        // no length.
        if (p > _clipFrom + eps && p < _clipTo - eps) percents.push_back(p);
    }
    percents.push_back(_clipTo);

    // Geometry is made in world units along the world curve, then carried into this object's space.
    const Matrix4 toMesh = HasOwner() ? GetTransform().WorldToLocalMatrix() : Matrix4(1.0f);
    const glm::mat3 toMeshLinear(toMesh);
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale:
    // doubling x halves a normal's x before it is normalized.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(toMeshLinear));
    std::vector<Ring> rings;
    rings.reserve(percents.size());
    float v = 0.0f;
    SplineSample s;
    for (size_t i = 0; i < percents.size(); ++i) {
        spline->Evaluate(percents[i], s);
        // Sums straight distances between samples, before toMesh applies. It starts at 0 at
        // clipFrom, so moving that end shifts v.
        if (i > 0) v += glm::length(s.position - rings.back().position) * _uvScale;
        rings.push_back({s.position, s.forward, s.up, s.right, s.size, s.color, v});
    }

    auto addVertex = [&](const Vector3& worldPos, const Vector3& worldNormal, const Vector2& uv, const Vector4& color) {
        _mesh.positions.push_back(Vector3(toMesh * Vector4(worldPos, 1.0f)));
        const Vector3 n = normalMatrix * worldNormal;
        // A zero-length result keeps the world normal, as normalize would divide by zero.
        _mesh.normals.push_back(glm::length2(n) > 0 ? glm::normalize(n) : worldNormal);
        _mesh.uvs.push_back(uv);
        _mesh.colors.push_back(color);
    };
    // Quads between consecutive rings of `perRing` vertices; `pairs` lists (a, b) vertex offsets
    // within a ring whose edge a -> b, swept forward, faces outwards (cross(forward, b - a) = normal).
    auto addQuads = [&](uint32_t perRing, const std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
        for (size_t i = 0; i + 1 < rings.size(); ++i) {
            // Skipped rings still have their vertices, so r0 and r1 stay multiples of perRing. If
            // only one size is 0, the quads remain and taper to a point.
            if (rings[i].size <= 0.0f && rings[i + 1].size <= 0.0f) continue;
            const uint32_t r0 = uint32_t(i) * perRing, r1 = r0 + perRing;
            for (auto [a, b] : pairs) {
                _mesh.indices.insert(_mesh.indices.end(), {r0 + a, r1 + a, r0 + b});
                _mesh.indices.insert(_mesh.indices.end(), {r0 + b, r1 + a, r1 + b});
            }
        }
    };

    if (_shape == Shape::Tube) {
        const uint32_t sides = uint32_t(_sides);
        // Without the bottom, only the sides that start above the spline (below half a turn).
        const uint32_t quads = _bottom ? sides : (sides + 1) / 2;
        const float twoPi = 6.28318530717958647692f;
        for (const Ring& r : rings) {
            const float radius = _radius * std::max(0.0f, r.size);
            // Without the bottom, 8 sides give 4 quads and 5 vertices per ring, from 0 to 180
            // degrees, with u ending at 0.5; 5 sides give 3 quads and end at 216 degrees.
            for (uint32_t k = 0; k <= quads; ++k) {  // the seam is doubled so u can run 0..1
                const float a = twoPi * float(k) / float(sides);
                const Vector3 out = std::cos(a) * r.right + std::sin(a) * r.up;
                addVertex(r.position + out * radius, out, {float(k) / float(sides), r.v}, r.color);
            }
        }
        // Going round by decreasing angle faces outwards.
        std::vector<std::pair<uint32_t, uint32_t>> pairs;
        for (uint32_t k = 0; k < quads; ++k) pairs.push_back({k + 1, k});
        addQuads(quads + 1, pairs);
    } else if (_thickness <= 0.0f) {
        for (const Ring& r : rings) {
            const Vector3 half = r.right * (0.5f * _width * std::max(0.0f, r.size));
            addVertex(r.position - half, r.up, {0.0f, r.v}, r.color);
            addVertex(r.position + half, r.up, {1.0f, r.v}, r.color);
        }
        addQuads(2, {{0, 1}});
    } else {
        // A box section: each face has its own two vertices per ring, for hard edges.
        for (const Ring& r : rings) {
            const float k = std::max(0.0f, r.size);
            const Vector3 half = r.right * (0.5f * _width * k), up = r.up * (0.5f * _thickness * k);
            const Vector3 tl = r.position - half + up, tr = r.position + half + up;
            const Vector3 bl = r.position - half - up, br = r.position + half - up;
            addVertex(tl, r.up, {0.0f, r.v}, r.color);  // top
            addVertex(tr, r.up, {1.0f, r.v}, r.color);
            addVertex(br, -r.up, {0.0f, r.v}, r.color);  // bottom
            addVertex(bl, -r.up, {1.0f, r.v}, r.color);
            addVertex(tr, r.right, {0.0f, r.v}, r.color);  // right side
            addVertex(br, r.right, {1.0f, r.v}, r.color);
            addVertex(bl, -r.right, {0.0f, r.v}, r.color);  // left side
            addVertex(tl, -r.right, {1.0f, r.v}, r.color);
        }
        // Only the underside's indices are left out; its vertices stay in each ring, so the side
        // faces keep offsets 4 to 7.
        if (_bottom)
            addQuads(8, {{0, 1}, {2, 3}, {4, 5}, {6, 7}});
        else
            addQuads(8, {{0, 1}, {4, 5}, {6, 7}});
    }
}

}  // namespace Engine
