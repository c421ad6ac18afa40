#pragma once
#include <cstdint>
#include <string>

#include "platform/render/MeshData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Engine {

class Spline;

// Geometry extruded along a Spline (an assigned one, else the one on the same object), in this
// object's local space: a flat ribbon facing the spline's up (a box section when it has
// thickness) or a round tube. Widths are world units scaled by each point's size; a stretch
// between points of size 0 gets no triangles. Colours tint the vertices; v runs along the
// length. Only the part between the clip percents is built. The mesh is rebuilt on demand when
// the spline, the clip range or a setting changed since the last build, never just because a
// frame passed.
class SplineMesh : public Component {
public:
    enum class Shape { Ribbon, Tube };
    void Fields(FieldVisitor& v) override;

    // The assigned Spline, else the one on the same object (looked up on first use).
    Spline* GetSpline() const;
    void SetSpline(Spline* spline);

    Shape GetShape() const { return _shape; }
    void SetShape(Shape shape);
    // Ribbon: full width and thickness (0: a single flat face) at size 1.
    float Width() const { return _width; }
    void SetWidth(float width);
    float Thickness() const { return _thickness; }
    void SetThickness(float thickness);
    // A thick ribbon's underside, or a tube's lower half (the sides below the spline); off for
    // what is only ever seen from above (a track in the air, a tube half sunk in the ground).
    bool HasBottom() const { return _bottom; }
    void SetBottom(bool bottom);
    // Tube: radius at size 1 and the number of sides.
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    int Sides() const { return _sides; }
    void SetSides(int sides);
    // Cross-sections per spline segment over the full range. They sit on the same percents
    // whatever the clip range, so an animated clip does not make the surface swim.
    int SamplesPerSegment() const { return _samplesPerSegment; }
    void SetSamplesPerSegment(int samples);
    // Texture v per local unit of length.
    float UvScale() const { return _uvScale; }
    void SetUvScale(float scale);

    double ClipFrom() const { return _clipFrom; }
    double ClipTo() const { return _clipTo; }
    // Spline percents, clamped to [0, 1]; an empty range (from >= to) builds nothing.
    void SetClipRange(double from, double to);
    void SetClipFrom(double from) { SetClipRange(from, _clipTo); }
    void SetClipTo(double to) { SetClipRange(_clipFrom, to); }

    // True when the spline or a setting changed since the last build.
    bool IsDirty() const;
    // Builds now, even if nothing changed.
    void Rebuild();
    // Same as Rebuild, named like the spline's for call sites that refresh both.
    void RebuildImmediate() { Rebuild(); }

    // The current mesh, rebuilt first if it is stale.
    const MeshData& GetMesh() const;
    // Counts builds, so that a renderer knows when to upload again.
    uint64_t MeshVersion() const { return _meshVersion; }

private:
    void Build() const;
    void MarkDirty() { _dirty = true; }
    // From the spline's world space into this object's local space.
    Matrix4 SplineToMesh(const Spline& spline) const;

    Shape _shape = Shape::Ribbon;
    float _width = 1.0f;
    float _thickness = 0.0f;
    bool _bottom = true;
    float _radius = 0.5f;
    int _sides = 8;
    int _samplesPerSegment = 10;
    float _uvScale = 1.0f;
    double _clipFrom = 0.0;
    double _clipTo = 1.0;

    mutable Ref<Spline> _spline;
    mutable MeshData _mesh;
    mutable bool _dirty = true;
    mutable uint64_t _builtSplineVersion = 0;
    mutable const Spline* _builtSpline = nullptr;
    mutable Matrix4 _builtMatrix{1.0f};
    mutable uint64_t _meshVersion = 0;
};

}  // namespace Engine
