/*
 * Turns a percent along the track and a lateral share into the object's position and rotation.
 * SetTrack must come before sampling, moving along the track or UpdatePosition, which all
 * dereference the track and its spline.
 */
#include "game/track/TrackAgent.h"

#include <algorithm>

#include "game/level/LevelTrack.h"
#include "platform/scene/Transform.h"

namespace Varnik {

Engine::SplineSample TrackAgent::CurrentSample() const { return _track->Spline()->Evaluate(_percent); }

void TrackAgent::SetTrack(LevelTrack& track) { _track.Reset(&track); }

void TrackAgent::ResetPosition() {
    _horizontal = 0.0f;
    _percent = 0.0;
}

void TrackAgent::MoveHorizontal(float delta) { _horizontal = std::clamp(_horizontal + delta, -1.0f, 1.0f); }

void TrackAgent::MoveVertical(float delta) {
    _percent = _track->Spline()->Travel(_percent, delta, Engine::Spline::Direction::Forward);
}

void TrackAgent::RejectVertical(float distance) {
    _percent = _track->Spline()->Travel(_percent, distance, Engine::Spline::Direction::Backward);
}

void TrackAgent::UpdatePosition() {
    Engine::SplineSample s = CurrentSample();
    auto& t = GetTransform();
    // The share is scaled by the half-width: 0.5 on a track of width 2.5 puts the tube 1.25 units
    // to the right of the centre line.
    t.SetPosition(s.position + s.right * (_horizontal * _track->Width()));
    t.SetRotation(s.rotation);
}

}  // namespace Varnik
