#include "game/models/GameModels.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/installers/Features.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/ProceduralMeshes.h"

namespace Varnik {

namespace {

using Engine::Matrix4;
using Engine::MeshData;
using Engine::ProceduralMeshes;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;
using namespace Engine::MeshShapes;

// --- The tube -----------------------------------------------------------------------------------

// Standing on its blue cap; the body goes from round at the shoulder to a flat crimp at the top,
// its wide face towards the camera behind it, so that bending about z curls it up in plain view. Blend shape 0 is the
// plump full tube, 1 the flat empty one; the base is halfway, so weights summing to 100 land on a blend of the two.
MeshData Tube() {
    MeshData m;
    Builder b{m};
    const Vector4 cap = Rgb(0.12f, 0.42f, 0.95f), white = Rgb(0.98f, 0.98f, 0.98f);
    const Vector4 red = Rgb(0.92f, 0.18f, 0.25f), blue = Rgb(0.15f, 0.45f, 0.95f), crimp = Rgb(0.85f, 0.87f, 0.9f);
    // Always near the camera, always in view: as few triangles as keep its outline round.
    const int sides = 20;
    const float R = 0.32f, bodyFrom = 0.46f, bodyTo = 1.95f;

    b.Lathe({{0, 0, cap},
             {0.19f, 0, cap},
             {0.19f, 0, cap},
             {0.21f, 0.03f, cap},
             {0.21f, 0.27f, cap},
             {0.21f, 0.27f, cap},
             {0.15f, 0.3f, cap},
             {0.13f, 0.3f, cap},
             {0.13f, 0.3f, white},
             {0.2f, 0.34f, white},
             {0.29f, 0.41f, white},
             {R, bodyFrom, white}},
            sides);
    const size_t rigid = m.positions.size();

    // The body: rings of ellipses, three states (base, plump, flat) over the same topology.
    const int rings = 20;
    std::vector<Vector3> plump, flat;
    auto colorAt = [&](float u) {
        if (u > 0.93f) return crimp;
        if (u > 0.2f && u < 0.46f) return red;
        if (u > 0.5f && u < 0.56f) return blue;
        return white;
    };
    const uint32_t bodyFirst = uint32_t(m.positions.size());
    for (int i = 0; i <= rings; ++i) {
        const float u = float(i) / float(rings), y = bodyFrom + (bodyTo - bodyFrom) * u;
        const float k = Smoothstep(0.0f, 0.3f, u);
        const float plumpX = R * (1.0f + 0.5f * u * u), plumpZ = R * (1.0f - 0.88f * u * u * u);
        const float flatX = R + (1.45f * R - R) * k, flatZ = R + (0.045f - R) * k;
        for (int j = 0; j < sides; ++j) {
            const float a = TwoPi * float(j) / float(sides), c = std::cos(a), s = std::sin(a);
            const Vector3 p1(plumpX * c, y, plumpZ * s), p2(flatX * c, y, flatZ * s);
            plump.push_back(p1);
            flat.push_back(p2);
            b.Vertex((p1 + p2) * 0.5f, colorAt(u));
        }
    }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < sides; ++j) {
            const uint32_t a = bodyFirst + uint32_t(i * sides + j), bb = a + sides;
            const uint32_t c = bodyFirst + uint32_t(i * sides + (j + 1) % sides), d = c + sides;
            b.Triangle(a, bb, c);
            b.Triangle(c, bb, d);
        }
    // Closes the top ring into the crimp seam.
    const uint32_t topRing = bodyFirst + uint32_t(rings * sides);
    const uint32_t top = b.Vertex({0, bodyTo + 0.02f, 0}, crimp);
    plump.push_back({0, bodyTo + 0.02f, 0});
    flat.push_back({0, bodyTo + 0.02f, 0});
    for (int j = 0; j < sides; ++j) {
        const uint32_t a = topRing + uint32_t(j), c = topRing + uint32_t((j + 1) % sides);
        b.Facing(a, c, top, (m.positions[a] + m.positions[c]) * 0.5f - Vector3(0, bodyTo - 0.3f, 0));
    }
    const size_t bodyEnd = m.positions.size();
    // The crimped fin with its ridges.
    b.Box({0, bodyTo + 0.06f, 0}, {0.5f, 0.07f, 0.03f}, crimp);
    for (int r = 0; r < 5; ++r)
        b.Box({0, bodyTo + 0.02f + 0.025f * float(r), 0}, {0.505f, 0.006f, 0.036f}, Rgb(0.7f, 0.72f, 0.76f));
    Finish(m);

    // Blend shapes: offsets of the body's rings, none for the cap and the fin.
    const size_t n = m.positions.size();
    std::vector<Vector3> plumpAll = m.positions, flatAll = m.positions;
    for (size_t i = bodyFirst; i < bodyEnd; ++i) {
        plumpAll[i] = plump[i - bodyFirst];
        flatAll[i] = flat[i - bodyFirst];
    }
    const auto plumpNormals = NormalsFor(m, plumpAll), flatNormals = NormalsFor(m, flatAll);
    MeshData::BlendShape shape0{"Plump", {}, {}}, shape1{"Flat", {}, {}};
    for (size_t i = 0; i < n; ++i) {
        shape0.deltaPositions.push_back(plumpAll[i] - m.positions[i]);
        shape1.deltaPositions.push_back(flatAll[i] - m.positions[i]);
        shape0.deltaNormals.push_back(plumpNormals[i] - m.normals[i]);
        shape1.deltaNormals.push_back(flatNormals[i] - m.normals[i]);
    }
    m.blendShapes = {std::move(shape0), std::move(shape1)};

    // Bones by height: above joint k a vertex follows it, with a short blend across each joint.
    const float blend = 0.07f;
    m.boneIndices.assign(n, glm::ivec2(-1, -1));
    m.boneWeights.assign(n, Vector2(0.0f));
    for (size_t i = rigid; i < n; ++i) {
        const float y = m.positions[i].y;
        for (int k = 3; k >= 0; --k) {
            const float h = TubeJointHeights[k];
            if (y < h - blend) continue;
            const float t = Smoothstep(h - blend, h + blend, y);
            m.boneIndices[i] = {k - 1, k};
            m.boneWeights[i] = {k > 0 ? 1.0f - t : 0.0f, t};
            break;
        }
    }
    return m;
}

// --- Teeth --------------------------------------------------------------------------------------

// A molar: a squarish crown with four cusps round a groove. Blend shape 0 is the grubby tooth:
// lumpy with plaque and a little sunk.
// Lighter levels keep the outline, the cusps and the groove with fewer sides and rings.
MeshData Tooth(int level) {
    MeshData m;
    Builder b{m};
    auto c = [](float y) {
        const float k = 0.82f + 0.18f * Smoothstep(0.0f, 0.3f, y);
        return Rgb(k, k, k);
    };
    const std::vector<Builder::ProfilePoint> full = {
        {0.0f, -0.02f, c(0)},     {0.28f, 0.0f, c(0)},      {0.34f, 0.06f, c(0.06f)}, {0.4f, 0.18f, c(0.18f)},
        {0.45f, 0.32f, c(0.32f)}, {0.46f, 0.42f, c(0.42f)}, {0.44f, 0.5f, c(0.5f)},   {0.4f, 0.56f, c(0.56f)},
        {0.33f, 0.6f, c(0.6f)},   {0.25f, 0.62f, c(0.62f)}, {0.16f, 0.6f, c(0.6f)},   {0.08f, 0.56f, c(0.56f)},
        {0.0f, 0.55f, c(0.55f)}};
    // The rings each level keeps (the cusps ride on rings 7 to 10 of the full profile). The centre
    // of the flat underside goes at every level: the tooth stands in the gums or on the track.
    static const std::vector<size_t> keep[4] = {
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1, 3, 5, 7, 8, 9, 10, 12}, {1, 3, 5, 7, 9, 12}, {1, 5, 8, 12}};
    const int sides[4] = {16, 12, 8, 4};
    std::vector<Builder::ProfilePoint> profile;
    std::vector<size_t> ring;
    for (size_t i : keep[level]) {
        profile.push_back(full[i]);
        ring.push_back(i);
    }
    b.Lathe(profile, sides[level], Matrix4(1.0f), [&](float a, size_t k) {
        const size_t i = ring[k];
        const float square = 1.0f + 0.07f * std::cos(4.0f * (a - Pi / 4.0f));
        const float cusp = (i >= 7 && i <= 10) ? 0.075f * (0.5f + 0.5f * std::cos(4.0f * (a - Pi / 4.0f))) : 0.0f;
        return Vector2(square, cusp);
    });
    Finish(m);
    std::vector<Vector3> dirty = m.positions;
    for (size_t i = 0; i < dirty.size(); ++i) {
        const Vector3 p = m.positions[i];
        const float a = std::atan2(p.z, p.x);
        const float lump = 0.5f + 0.5f * std::sin(5.0f * a + 9.0f * p.y) * std::cos(3.0f * a - 7.0f * p.y);
        // Nothing near the axis: lumps there would fold the groove inside out.
        const float grow = Smoothstep(0.02f, 0.2f, p.y) * Smoothstep(0.1f, 0.25f, std::sqrt(p.x * p.x + p.z * p.z));
        dirty[i] = p + m.normals[i] * (0.045f * lump * grow) - Vector3(0, 0.05f * p.y, 0);
    }
    const auto dirtyNormals = NormalsFor(m, dirty);
    MeshData::BlendShape shape{"Dirty", {}, {}};
    for (size_t i = 0; i < dirty.size(); ++i) {
        shape.deltaPositions.push_back(dirty[i] - m.positions[i]);
        shape.deltaNormals.push_back(dirtyNormals[i] - m.normals[i]);
    }
    m.blendShapes.push_back(std::move(shape));
    return m;
}

// Its top half on a flat base: the lower half would sit in the tooth, and a spot that flies off
// when it is cleaned away is a flat-bottomed chip. The lighter levels, for a spot a few pixels
// across, have no base and fewer sides and rings.
MeshData Caries(int level) {
    MeshData m;
    Builder b{m};
    std::vector<Builder::ProfilePoint> profile;
    const Vector4 brown = Rgb(0.36f, 0.22f, 0.1f), dark = Rgb(0.2f, 0.12f, 0.05f);
    // A small spot, many on screen at once: a few rings and sides are enough.
    if (level == 0) profile.push_back({0.0f, 0.0f, brown});
    for (int i = 2; i <= 4; i += level == 2 ? 2 : 1) {
        const float t = -Pi * 0.5f + Pi * float(i) / 4.0f;
        profile.push_back({0.14f * std::cos(t), 0.07f * std::sin(t), i > 2 ? dark : brown});
    }
    if (level == 0) profile.insert(profile.begin() + 2, profile[1]);  // a hard edge round the base
    profile.back().r = 0.0f;
    b.Lathe(profile,
            level == 0   ? 8
            : level == 1 ? 5
                         : 4,
            Matrix4(1.0f), [](float a, size_t) { return Vector2(1.0f + 0.15f * std::sin(3.0f * a), 0.0f); });
    Finish(m);
    return m;
}

// --- The head -----------------------------------------------------------------------------------

// A cartoon face lying on its back, the mouth wide open round two rows of six teeth (x from -2.5
// to 2.5, z = 0 and 1.2, standing on y = 0), the brow rising behind them to carry the eyes at
// (+-1.2, 4, 3).
// The inside of the mouth, the tongue and the gums show only their top halves: the rest lies below
// what covers it. Lighter levels have fewer rings and sides everywhere.
MeshData Head(int level) {
    MeshData m;
    Builder b{m};
    // Sides and rings of each part at this level.
    auto n = [level](int full, int minimum) {
        return std::max(minimum, level == 0 ? full : level == 1 ? full * 4 / 5 : full * 2 / 5);
    };
    const Vector4 skin = Rgb(1.0f, 0.78f, 0.64f), lips = Rgb(0.9f, 0.3f, 0.36f), gums = Rgb(0.95f, 0.48f, 0.55f);
    const Vector4 mouth = Rgb(0.42f, 0.07f, 0.12f), tongue = Rgb(0.88f, 0.36f, 0.42f);
    const float cz = 0.6f, lipA = 3.75f, lipB = 1.95f;

    // The face: rings from just under the lips out to the head's rim, so both edges stay smooth.
    auto height = [&](float x, float z) {
        const float e = (x / 5.8f) * (x / 5.8f) + ((z - 1.6f) / 5.0f) * ((z - 1.6f) / 5.0f);
        float h = -2.2f + 2.7f * std::sqrt(std::max(0.0f, 1.0f - e));
        h += 1.6f * std::exp(-((x / 3.4f) * (x / 3.4f) + ((z - 4.3f) / 1.4f) * ((z - 4.3f) / 1.4f)));
        h += 0.9f * std::exp(-((x / 0.5f) * (x / 0.5f) + ((z - 2.9f) / 0.55f) * ((z - 2.9f) / 0.55f)));
        return h;
    };
    const int around = n(48, 16), out = n(12, 4);
    const uint32_t first = uint32_t(m.positions.size());
    for (int i = 0; i <= out; ++i) {
        const float t = float(i) / float(out), k = t * t;
        const Vector2 center(0.0f, cz + (1.6f - cz) * k);
        const Vector2 radii(lipA * 0.93f + (5.8f - lipA * 0.93f) * t, lipB * 0.93f + (5.0f - lipB * 0.93f) * t);
        for (int j = 0; j < around; ++j) {
            const float a = TwoPi * float(j) / float(around);
            const float x = center.x + radii.x * std::cos(a), z = center.y + radii.y * std::sin(a);
            const float cheek = std::exp(-(((std::abs(x) - 3.8f) / 1.0f) * ((std::abs(x) - 3.8f) / 1.0f) +
                                           ((z - 2.4f) / 0.9f) * ((z - 2.4f) / 0.9f)));
            const float y = i == out ? -2.4f : height(x, z);
            b.Vertex({x, y, z}, glm::mix(skin, Rgb(1.0f, 0.62f, 0.6f), 0.6f * cheek));
        }
    }
    for (int i = 0; i < out; ++i)
        for (int j = 0; j < around; ++j) {
            const uint32_t a = first + uint32_t(i * around + j), bb = a + uint32_t(around);
            const uint32_t c = first + uint32_t(i * around + (j + 1) % around), d = c + uint32_t(around);
            b.Triangle(a, c, bb);
            b.Triangle(c, d, bb);
        }

    // Lips: a fat ring round the mouth.
    {
        const int around = n(32, 12), across = n(8, 4);
        const float tubeR = 0.38f;
        const uint32_t lipFirst = uint32_t(m.positions.size());
        for (int i = 0; i < around; ++i) {
            const float u = TwoPi * float(i) / float(around);
            const Vector3 center(lipA * std::cos(u), 0.12f, cz + lipB * std::sin(u));
            const Vector3 out = glm::normalize(Vector3(std::cos(u) / lipA, 0, std::sin(u) / lipB));
            for (int k = 0; k < across; ++k) {
                const float v = TwoPi * float(k) / float(across);
                b.Vertex(center + (out * std::cos(v) + Vector3(0, 1, 0) * std::sin(v)) * tubeR, lips);
            }
        }
        for (int i = 0; i < around; ++i)
            for (int k = 0; k < across; ++k) {
                const uint32_t a = lipFirst + uint32_t(i * across + k),
                               c = lipFirst + uint32_t(((i + 1) % around) * across + k);
                const uint32_t a2 = lipFirst + uint32_t(i * across + (k + 1) % across);
                const uint32_t c2 = lipFirst + uint32_t(((i + 1) % around) * across + (k + 1) % across);
                const Vector3 centerA =
                    (m.positions[a] + m.positions[lipFirst + uint32_t(i * across + (k + across / 2) % across)]) * 0.5f;
                const Vector3 outward = m.positions[a] - centerA;
                b.Facing(a, c, a2, outward);
                b.Facing(a2, c, c2, outward);
            }
    }
    // The inside of the mouth, the tongue between the rows, and the gums the teeth stand in.
    b.Dome(Translate({0, -0.5f, cz}) * Scale({lipA + 0.1f, 0.5f, lipB + 0.1f}), mouth, n(28, 12), n(4, 2));
    b.Dome(Translate({0, -0.12f, cz}) * Scale({2.6f, 0.16f, 0.32f}), tongue, n(20, 8), n(3, 2));
    b.Dome(Translate({0, 0.0f, 0.0f}) * Scale({3.05f, 0.16f, 0.55f}), gums, n(24, 10), n(3, 2));
    b.Dome(Translate({0, 0.0f, 1.2f}) * Scale({3.05f, 0.16f, 0.55f}), gums, n(24, 10), n(3, 2));
    // Mounds that carry the eyes, and brows over them.
    for (float s : {-1.0f, 1.0f}) {
        b.Ellipsoid(Translate({1.2f * s, 2.5f, 3.1f}) * Scale({0.9f, 1.55f, 0.9f}), skin, n(20, 8), n(10, 4));
        b.Ellipsoid(Translate({1.25f * s, 4.75f, 3.35f}) * RotateZ(-12.0f * s) * Scale({0.55f, 0.1f, 0.18f}),
                    Rgb(0.35f, 0.2f, 0.12f), n(10, 6), n(4, 3));
    }
    Finish(m);
    return m;
}

MeshData Eye(int level) {
    MeshData m;
    Builder{m}.Ellipsoid(Scale(Vector3(0.5f)), Rgb(1, 1, 1), level == 0 ? 16 : 10, level == 0 ? 10 : 6);
    Finish(m);
    return m;
}

// Sits on the eye's surface looking along +z: an iris with the pupil and a glint.
// The lighter level, for eyes seen from afar, has coarser discs and no glint.
MeshData Pupil(int level) {
    MeshData m;
    Builder b{m};
    // Flat discs on the eye: few rings are enough.
    b.Ellipsoid(Scale({0.26f, 0.26f, 0.07f}), Rgb(0.2f, 0.55f, 0.95f), level == 0 ? 16 : 10, level == 0 ? 4 : 3);
    b.Ellipsoid(Translate({0, 0, 0.035f}) * Scale({0.14f, 0.14f, 0.06f}), Rgb(0.05f, 0.05f, 0.08f), level == 0 ? 12 : 8,
                level == 0 ? 4 : 3);
    if (level == 0) b.Ellipsoid(Translate({0.07f, 0.08f, 0.08f}) * Scale({0.045f, 0.045f, 0.02f}), Rgb(1, 1, 1), 8, 3);
    Finish(m);
    return m;
}

// --- Props --------------------------------------------------------------------------------------

// Lying on the ground, bristles up, the head round the origin and the handle towards +z.
// The bristles stand in the head with their feet hidden, so they have no bottom caps; the lighter
// level makes each row of tufts one block.
MeshData Toothbrush(int level) {
    MeshData m;
    Builder b{m};
    const Vector4 handle = Rgb(1.0f, 0.55f, 0.12f), grip = Rgb(0.98f, 0.98f, 0.98f);
    b.Box({0, 0.13f, 0}, {0.27f, 0.05f, 0.74f}, handle);
    b.Box({0, 0.13f, 1.05f}, {0.13f, 0.045f, 0.33f}, handle);
    b.Box({0, 0.16f, 1.95f}, {0.21f, 0.08f, 0.6f}, handle);
    b.Box({0, 0.245f, 1.95f}, {0.15f, 0.012f, 0.4f}, grip);
    for (int row = 0; row < 7; ++row) {
        const Vector4 c = row % 2 ? Rgb(0.85f, 0.95f, 1.0f) : Rgb(0.45f, 0.75f, 1.0f);
        if (level > 0) {
            b.Box({0, 0.295f, (float(row) - 3.0f) * 0.2f}, {0.225f, 0.125f, 0.065f}, c);
            continue;
        }
        for (int col = 0; col < 3; ++col) {
            const float r = 0.065f, y0 = 0.17f, y1 = 0.42f;
            b.Lathe({{r, y0, c}, {r, y1, c}, {r, y1, c}, {0, y1, c}}, 8,
                    Translate({(float(col) - 1.0f) * 0.16f, 0, (float(row) - 3.0f) * 0.2f}));
        }
    }
    Finish(m);
    return m;
}

// A toothed disc in the x-y plane, spun about z by the game. The lighter levels, for a saw down
// the track, keep its teeth: the first drops the axle and rounds the hub with fewer sides, the
// second (a few pixels across) the blade's rim too.
MeshData SawBlade(int level) {
    MeshData m;
    Builder b{m};
    const Vector4 steel = Rgb(0.8f, 0.83f, 0.88f), edge = Rgb(0.6f, 0.63f, 0.7f), hub = Rgb(0.95f, 0.3f, 0.2f);
    const int teeth = 14;
    const float tip = 0.72f, valley = 0.56f, half = 0.035f;
    std::vector<Vector2> outline;
    for (int k = 0; k < teeth; ++k) {
        const float a = TwoPi * float(k) / float(teeth), step = TwoPi / float(teeth);
        outline.push_back({valley * std::cos(a), valley * std::sin(a)});
        outline.push_back({tip * std::cos(a + step * 0.7f), tip * std::sin(a + step * 0.7f)});
    }
    for (float s : {-1.0f, 1.0f}) {
        const uint32_t center = b.Vertex({0, 0, s * half}, steel);
        const uint32_t first = uint32_t(m.positions.size());
        for (auto& p : outline) b.Vertex({p.x, p.y, s * half}, steel);
        for (size_t i = 0; i < outline.size(); ++i)
            b.Facing(center, first + uint32_t(i), first + uint32_t((i + 1) % outline.size()), {0, 0, s});
    }
    if (level < 2)
        for (size_t i = 0; i < outline.size(); ++i) {
            const Vector2 p = outline[i], q = outline[(i + 1) % outline.size()];
            const Vector2 dir = q - p;
            const Vector3 out(dir.y, -dir.x, 0);
            const Vector3 outward = glm::dot(out, Vector3(p.x, p.y, 0)) < 0 ? -out : out;
            b.Quad({p.x, p.y, -half}, {q.x, q.y, -half}, {q.x, q.y, half}, {p.x, p.y, half}, edge, outward);
        }
    const Vector4 axle = Rgb(0.3f, 0.3f, 0.32f);
    if (level == 0) {
        b.Cylinder(0.16f, -0.08f, 0.08f, hub, 16, RotateX(90.0f));
        b.Cylinder(0.06f, -0.1f, 0.1f, axle, 10, RotateX(90.0f));
    } else {
        // The axle as the dark middle of the hub's faces.
        b.Lathe({{0, -0.08f, axle},
                 {0.16f, -0.08f, hub},
                 {0.16f, -0.08f, hub},
                 {0.16f, 0.08f, hub},
                 {0.16f, 0.08f, hub},
                 {0, 0.08f, axle}},
                8, RotateX(90.0f));
    }
    Finish(m);
    return m;
}

// The saw's stand: a post up to the blade's hub and a striped foot. Nothing is seen from below,
// nor where the stripes meet.
MeshData SawBase() {
    MeshData m;
    Builder b{m};
    const unsigned bottom = Builder::Face(1, false);
    b.Box({0, 0.5f, 0.12f}, {0.07f, 0.5f, 0.05f}, Rgb(0.35f, 0.36f, 0.4f), Matrix4(1.0f), Builder::AllFaces & ~bottom);
    const int stripes = 6;
    for (int i = 0; i < stripes; ++i) {
        const float w = 1.2f / float(stripes);
        unsigned faces = Builder::AllFaces & ~bottom;
        if (i > 0) faces &= ~Builder::Face(0, false);
        if (i + 1 < stripes) faces &= ~Builder::Face(0, true);
        b.Box({-0.6f + w * (float(i) + 0.5f), 0.06f, 0.12f}, {w * 0.5f, 0.06f, 0.25f},
              i % 2 ? Rgb(0.12f, 0.12f, 0.12f) : Rgb(1.0f, 0.8f, 0.1f), Matrix4(1.0f), faces);
    }
    Finish(m);
    return m;
}

// Posts and a lintel round a 2 x 2.8 opening; the material colours it by the gate's sign.
MeshData GateFrame() {
    MeshData m;
    Builder b{m};
    const Vector4 c = Rgb(1, 1, 1), base = Rgb(0.75f, 0.75f, 0.78f);
    for (float s : {-1.0f, 1.0f}) {
        b.Box({s * 1.1f, 1.5f, 0}, {0.11f, 1.5f, 0.11f}, c);
        b.Box({s * 1.1f, 0.08f, 0}, {0.2f, 0.08f, 0.25f}, base);
    }
    b.Box({0, 2.98f, 0}, {1.25f, 0.13f, 0.13f}, c);
    Finish(m);
    return m;
}

// The see-through panel inside the frame, both faces.
MeshData GatePanel() {
    MeshData m;
    Builder b{m};
    const Vector4 c = Rgb(1, 1, 1);
    b.Quad({-1.0f, 0.1f, 0}, {-1.0f, 2.86f, 0}, {1.0f, 2.86f, 0}, {1.0f, 0.1f, 0}, c, {0, 0, -1});
    b.Quad({-1.0f, 0.1f, 0.001f}, {-1.0f, 2.86f, 0.001f}, {1.0f, 2.86f, 0.001f}, {1.0f, 0.1f, 0.001f}, c, {0, 0, 1});
    Finish(m);
    return m;
}

// A chequered band across the track with a post and a chequered banner at each side.
MeshData FinishLine() {
    MeshData m;
    Builder b{m};
    const Vector4 light = Rgb(0.97f, 0.97f, 0.97f), dark = Rgb(0.1f, 0.1f, 0.12f);
    const int across = 16, along = 3;
    const float width = 6.4f, depth = 1.2f, y = 0.07f;
    for (int i = 0; i < across; ++i)
        for (int k = 0; k < along; ++k) {
            const float xa = -width / 2 + width * float(i) / float(across), xb = xa + width / float(across);
            const float za = -depth / 2 + depth * float(k) / float(along), zb = za + depth / float(along);
            b.Quad({xa, y, za}, {xa, y, zb}, {xb, y, zb}, {xb, y, za}, (i + k) % 2 ? dark : light, {0, 1, 0});
        }
    for (float s : {-1.0f, 1.0f}) {
        b.Box({s * 3.45f, 1.4f, 0}, {0.12f, 1.4f, 0.12f}, Rgb(0.95f, 0.3f, 0.3f));
        b.Ellipsoid(Translate({s * 3.45f, 2.9f, 0}) * Scale(Vector3(0.2f)), Rgb(1.0f, 0.85f, 0.2f), 12, 8);
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 2; ++k)
                b.Box({s * 3.45f - s * (0.3f + 0.22f * float(i)), 2.55f - 0.22f * float(k), 0}, {0.11f, 0.11f, 0.02f},
                      (i + k) % 2 ? dark : light);
    }
    Finish(m);
    return m;
}

// A blob of paste, round with a curl on top.
// A squirt of paste in flight, heading along +z: a round head and a tail that thins out behind it,
// with a mint stripe round its shoulders.
MeshData Bullet() {
    MeshData m;
    Builder b{m};
    std::vector<Builder::ProfilePoint> profile;
    const Vector4 paste = Rgb(0.97f, 1.0f, 0.98f), mint = Rgb(0.8f, 0.97f, 0.92f);
    // Built standing (tail down, head up), then laid along +z.
    const float tail = 0.9f;
    for (int i = 0; i <= 6; ++i) {
        const float k = float(i) / 6.0f;  // 0 at the tail's tip, 1 at the head
        profile.push_back({0.5f * std::pow(k, 1.6f), -tail * (1.0f - k), i == 5 ? mint : paste});
    }
    profile.front().r = 0.0f;
    for (int i = 1; i <= 6; ++i) {
        const float t = Pi * 0.5f * float(i) / 6.0f;
        profile.push_back({0.5f * std::cos(t), 0.5f * std::sin(t), i == 1 ? mint : paste});
    }
    profile.back().r = 0.0f;
    b.Lathe(profile, 10, glm::rotate(Matrix4(1.0f), Pi * 0.5f, Vector3(1, 0, 0)));
    Finish(m);
    return m;
}

// A flat splat of paste on the ground.
MeshData Splash() {
    MeshData m;
    Builder b{m};
    const int segments = 20;
    const Vector4 paste = Rgb(0.97f, 1.0f, 0.98f);
    const uint32_t center = b.Vertex({0, 0.03f, 0}, paste);
    for (int j = 0; j < segments; ++j) {
        const float a = TwoPi * float(j) / float(segments);
        const float r = 0.5f * (0.75f + 0.25f * std::sin(5.0f * a) + 0.1f * std::cos(3.0f * a));
        b.Vertex({r * std::cos(a), 0.0f, r * std::sin(a)}, paste);
    }
    for (int j = 0; j < segments; ++j)
        b.Facing(center, center + 1 + uint32_t(j), center + 1 + uint32_t((j + 1) % segments), {0, 1, 0});
    Finish(m);
    return m;
}

// --- The final tooth breaking ----------------------------------------------------------------

// The tooth's radius at height y on its side (the profile of Tooth() above, without the squaring).
float ToothSideRadius(float y) {
    static const float ys[] = {0.0f, 0.06f, 0.18f, 0.32f, 0.42f, 0.5f};
    static const float rs[] = {0.28f, 0.34f, 0.4f, 0.45f, 0.46f, 0.44f};
    if (y <= ys[0]) return rs[0];
    for (int i = 1; i < 6; ++i)
        if (y <= ys[i]) return rs[i - 1] + (rs[i] - rs[i - 1]) * (y - ys[i - 1]) / (ys[i] - ys[i - 1]);
    return rs[5];
}

// Dark cracks across the side of a tooth that faces the camera (-z), standing a little off its
// surface so that plaque does not cover them. Each path is a run of (angle from the front,
// height) points; the crack is a thin strip along it, thinning towards its end.
MeshData ToothCrack(const std::vector<std::vector<Vector2>>& paths) {
    MeshData m;
    Builder b{m};
    const Vector4 dark = Rgb(0.3f, 0.23f, 0.2f);
    auto onTooth = [](Vector2 p) {
        const float a = -Pi * 0.5f + p.x;
        const float square = 1.0f + 0.07f * std::cos(4.0f * (a - Pi / 4.0f));
        const float r = ToothSideRadius(p.y) * square + 0.05f;
        return Vector3(r * std::cos(a), p.y, r * std::sin(a));
    };
    for (const auto& path : paths)
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const Vector3 p0 = onTooth(path[i]), p1 = onTooth(path[i + 1]);
            const Vector3 out0 = glm::normalize(Vector3(p0.x, 0, p0.z)), out1 = glm::normalize(Vector3(p1.x, 0, p1.z));
            const Vector3 along = glm::normalize(p1 - p0);
            const float w0 = 0.024f * (1.0f - 0.7f * float(i) / float(path.size())),
                        w1 = 0.024f * (1.0f - 0.7f * float(i + 1) / float(path.size()));
            const Vector3 side0 = glm::normalize(glm::cross(out0, along)) * w0,
                          side1 = glm::normalize(glm::cross(out1, along)) * w1;
            b.Quad(p0 - side0, p0 + side0, p1 + side1, p1 - side1, dark, out0);
        }
    Finish(m);
    return m;
}

MeshData ToothCrack1() {
    return ToothCrack({{{0.1f, 0.52f}, {-0.05f, 0.43f}, {0.08f, 0.35f}, {-0.12f, 0.26f}, {-0.05f, 0.16f}}});
}
MeshData ToothCrack2() {
    return ToothCrack({{{0.55f, 0.48f}, {0.42f, 0.4f}, {0.5f, 0.3f}, {0.3f, 0.22f}, {0.36f, 0.1f}},
                       {{0.5f, 0.3f}, {0.68f, 0.22f}, {0.62f, 0.14f}}});
}
MeshData ToothCrack3() {
    return ToothCrack({{{-0.7f, 0.4f}, {-0.52f, 0.33f}, {-0.4f, 0.4f}, {-0.22f, 0.3f}, {-0.1f, 0.36f}, {0.08f, 0.28f}},
                       {{-0.4f, 0.4f}, {-0.5f, 0.5f}}});
}

// A chip of a broken tooth: a small rough stone of enamel.
MeshData ToothShard() {
    MeshData m;
    Builder{m}.Ellipsoid(Scale(Vector3(0.5f, 0.32f, 0.42f)), Rgb(1.0f, 0.98f, 0.93f), 5, 3);
    Finish(m);
    return m;
}

}  // namespace

void AddModels() {
    // Meshes with lighter levels give, per level but the last, the smallest radius on screen in
    // pixels it is drawn at.
    ProceduralMeshes::Add("bullet", {ProceduralMeshes::OneLevel<Bullet>});
    ProceduralMeshes::Add("caries", {Caries, 3, {6.0f, 2.5f}});
    ProceduralMeshes::Add("eye", {Eye, 2, {30.0f}});
    ProceduralMeshes::Add("finish_line", {ProceduralMeshes::OneLevel<FinishLine>});
    ProceduralMeshes::Add("gate_frame", {ProceduralMeshes::OneLevel<GateFrame>});
    ProceduralMeshes::Add("gate_panel", {ProceduralMeshes::OneLevel<GatePanel>});
    ProceduralMeshes::Add("head", {Head, 3, {450.0f, 150.0f}});
    ProceduralMeshes::Add("pupil", {Pupil, 2, {14.0f}});
    ProceduralMeshes::Add("saw", {SawBlade, 3, {36.0f, 14.0f}});
    ProceduralMeshes::Add("saw_base", {ProceduralMeshes::OneLevel<SawBase>});
    ProceduralMeshes::Add("splash", {ProceduralMeshes::OneLevel<Splash>});
    ProceduralMeshes::Add("tooth", {Tooth, 4, {110.0f, 18.0f, 7.0f}});
    ProceduralMeshes::Add("tooth_crack_1", {ProceduralMeshes::OneLevel<ToothCrack1>});
    ProceduralMeshes::Add("tooth_crack_2", {ProceduralMeshes::OneLevel<ToothCrack2>});
    ProceduralMeshes::Add("tooth_crack_3", {ProceduralMeshes::OneLevel<ToothCrack3>});
    ProceduralMeshes::Add("tooth_shard", {ProceduralMeshes::OneLevel<ToothShard>});
    ProceduralMeshes::Add("toothbrush", {Toothbrush, 2, {45.0f}});
    ProceduralMeshes::Add("tube", {ProceduralMeshes::OneLevel<Tube>});
}

void InstallModels(Oskel::Features& features) {
    features.Meshes([] { AddModels(); });
}

}  // namespace Varnik
