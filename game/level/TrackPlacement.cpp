/*
 * Turns a distance, side offset and height into a pose on a track, and separately reports figures
 * that fall outside it. Placing does not test the range, so a caller that cares has to ask.
 */
#include "game/level/TrackPlacement.h"

#include "platform/scene/Fields.h"

#include <cmath>

#include <fmt/format.h>

#include "game/level/LevelTrack.h"
#include "platform/scene/GameObject.h"

namespace Varnik {

void TrackPlacement::PlaceOn(LevelTrack& track) {
    if (_placed) return;
    _placed = true;
    Engine::Spline* spline = track.Spline();
    if (!spline || spline->PointCount() == 0) return;
    // A negative distance counts back from the track's end (-0: the end itself).
    float along = !std::signbit(_distance) ? _distance : static_cast<float>(spline->CalculateLength()) + _distance;
    // On a 100-unit track -10 has become 90 and -0 has become 100; a plain "below 0" test would
    // take -0 for the start.
    Engine::SplineSample s = spline->Evaluate(spline->Travel(0.0, along));
    Engine::Transform& t = GetTransform();
    // Read before the rotation is overwritten. Running twice would apply the track's turn twice,
    // which the flag prevents.
    Engine::Quaternion own = t.LocalRotation();
    t.SetPosition(s.position + s.right * _offset + s.up * _height);
    t.SetRotation(s.rotation * own);
}

std::string TrackPlacement::OffTrack(LevelTrack& track) {
    Engine::Spline* spline = track.Spline();
    // The track's own data check reports a missing or too short spline.
    if (!spline || spline->PointCount() < 2) return {};
    const float length = static_cast<float>(spline->CalculateLength());
    // A little slack for lengths written by hand from rounded figures.
    constexpr float Slack = 0.01f;
    // The finite test is needed because NaN compares false and would pass the limit. At length
    // 100, -100 is the start and passes, while -100.5 fails.
    if (!std::isfinite(_distance) || std::abs(_distance) > length + Slack)
        return fmt::format("_distance {} is past the end of its track, which is {:.2f} units long", _distance, length);
    if (!std::isfinite(_offset) || std::abs(_offset) > track.Width() + Slack)
        return fmt::format("_offset {} is beyond the edge of its track, which is {} units either side of its centre",
                           _offset, track.Width());
    return {};
}

void TrackPlacement::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _distance, _offset, _height); }

}  // namespace Varnik
