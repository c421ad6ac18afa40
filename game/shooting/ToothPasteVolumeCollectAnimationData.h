#pragma once
#include "platform/core/Math.h"

namespace Varnik {

class LevelTrack;

// Where a collected brush travels: from beside the track it was collected on to its resting place
// beside the next stage's track, both at the same lateral offset.
struct ToothPasteVolumeCollectAnimationData {
    double StartPercent = 0.0;
    // World units along the spline's right vector.
    float HorizontalOffset = 0.0f;
    LevelTrack* MoveTrack = nullptr;
    LevelTrack* StandTrack = nullptr;
    float StandDistance = 0.0f;

    Engine::Vector3 EvaluateMovePosition(double percent, LevelTrack& track) const;
    Engine::Vector3 JumpPosition() const;
    Engine::Vector3 StandPosition() const;
};

}  // namespace Varnik
