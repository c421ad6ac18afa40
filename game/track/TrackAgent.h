#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/spline/SplineSample.h"

namespace Varnik {

class LevelTrack;

// Keeps the tube on a track coordinate instead of a free position: a percent along the track
// and a lateral position from -1 (left edge) to +1 (right edge). The Move calls only change the
// coordinate; UpdatePosition places the object from it.
class TrackAgent : public Engine::Component {
public:
    // Null until the first SetTrack.
    LevelTrack* Track() const { return _track.Get(); }
    double Percent() const { return _percent; }
    float Horizontal() const { return _horizontal; }
    // The track's sample at Percent, in world space.
    Engine::SplineSample CurrentSample() const;

    // Keeps the coordinate.
    void SetTrack(LevelTrack& track);
    void ResetPosition();
    void MoveHorizontal(float delta);
    // Forward along the track by `delta` world units.
    void MoveVertical(float delta);
    // Backward along the track by `distance` world units.
    void RejectVertical(float distance);
    void UpdatePosition();

private:
    Engine::Ref<LevelTrack> _track;
    double _percent = 0.0;
    float _horizontal = 0.0f;
};

}  // namespace Varnik
