#include "game/level/LevelTrack.h"

#include "platform/scene/Fields.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace Varnik {

Engine::Spline* LevelTrack::Spline() {
    if (!_spline) _spline.Reset(GetComponent<Engine::Spline>());
    return _spline.Get();
}

std::string LevelTrack::MissingPiece() {
    Engine::Spline* spline = Spline();
    if (!spline) return "the track has no Spline on its object";
    if (!(_width >= 0 && _width <= MaxWidth))
        return fmt::format("the track's _width {} is not a width from 0 to {}", _width, MaxWidth);
    auto points = spline->GetPoints(Engine::Space::Local);
    if (points.size() < 2) return fmt::format("the track's spline has {} points; it needs at least 2", points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& p = points[i].position;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return fmt::format("point {} of the track is not a finite position", i);
        // A point on top of the last one stalls the tube: its segment has no length to travel.
        if (i > 0 && glm::length(p - points[i - 1].position) < 0.01f)
            return fmt::format("point {} of the track does not move on from point {}", i, i - 1);
    }
    // Where the stage puts it too: far out, floats lose the steps the tube runs in.
    auto world = spline->GetPoints(Engine::Space::World);
    for (size_t i = 0; i < world.size(); ++i) {
        const auto& p = world[i].position;
        if (!(std::abs(p.x) <= MaxCoordinate && std::abs(p.y) <= MaxCoordinate && std::abs(p.z) <= MaxCoordinate))
            return fmt::format("point {} of the track lies at ({}, {}, {}), beyond {} from the origin on an axis", i,
                               p.x, p.y, p.z, MaxCoordinate);
    }
    if (double length = spline->CalculateLength(); !(length <= MaxLength))
        return fmt::format("the track is {:.0f} long; a track is at most {:.0f}", length, MaxLength);
    return {};
}

bool LevelTrack::Reaches(const Engine::Collider& volume, double within) {
    Engine::Spline* spline = Spline();
    if (!spline || spline->PointCount() < 2) return false;
    // Steps finer than the tube's radius, across and along, miss nothing the sphere would touch.
    constexpr float Step = TubeRadius * 0.5f;
    // Bounded by the track's length, and by what the load check lets through.
    const double whole = spline->CalculateLength();
    if (!(whole <= MaxLength)) return false;
    const double length = std::clamp(within, 0.0, whole);
    const int across = std::max(1, static_cast<int>(std::ceil(2.0f * _width / Step)));
    // Only the samples whose stretch across the track comes near the volume's box look closer.
    const Engine::Bounds box = volume.GetBounds();
    const float reach = _width + TubeRadius + TubeCentreHeight;
    for (double d = 0;; d += Step) {
        Engine::SplineSample s = spline->Evaluate(spline->Travel(0.0, static_cast<float>(std::min(d, length))));
        if (box.SqrDistance(s.position) > reach * reach) {
            if (d >= length) return false;
            continue;
        }
        for (int k = 0; k <= across; ++k) {
            float lateral = -_width + 2.0f * _width * static_cast<float>(k) / static_cast<float>(across);
            Engine::Vector3 centre = s.position + s.right * lateral + s.up * TubeCentreHeight;
            if (glm::length(volume.ClosestPoint(centre) - centre) <= TubeRadius) return true;
        }
        if (d >= length) return false;
    }
}

void LevelTrack::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _width); }

}  // namespace Varnik
