#include "game/level/TrackPlacement.h"

#include "platform/scene/Fields.h"

#include <cmath>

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
    Engine::SplineSample s = spline->Evaluate(spline->Travel(0.0, along));
    Engine::Transform& t = GetTransform();
    Engine::Quaternion own = t.LocalRotation();
    t.SetPosition(s.position + s.right * _offset + s.up * _height);
    t.SetRotation(s.rotation * own);
}

void TrackPlacement::Fields(Engine::FieldVisitor& v) {
    v.Field("_distance", _distance);
    v.Field("_offset", _offset);
    v.Field("_height", _height);
}

}  // namespace Varnik
