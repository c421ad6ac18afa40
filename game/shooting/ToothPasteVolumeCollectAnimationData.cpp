/*
 * Maps a percent along a spline to a world point shifted sideways; the jump and stand positions
 * share that formula and offset and differ only in track and percent.
 */
#include "game/shooting/ToothPasteVolumeCollectAnimationData.h"

#include "game/level/LevelTrack.h"
#include "platform/spline/Spline.h"

namespace Varnik {

Engine::Vector3 ToothPasteVolumeCollectAnimationData::EvaluateMovePosition(double percent, LevelTrack& track) const {
    const Engine::SplineSample sample = track.Spline()->Evaluate(percent);
    return sample.position + sample.right * HorizontalOffset;
}

Engine::Vector3 ToothPasteVolumeCollectAnimationData::JumpPosition() const {
    return EvaluateMovePosition(StartPercent, *MoveTrack);
}

Engine::Vector3 ToothPasteVolumeCollectAnimationData::StandPosition() const {
    // Evaluate takes a percent, so the distance is first travelled from the spline's start.
    const double percent = StandTrack->Spline()->Travel(0.0, StandDistance, Engine::Spline::Direction::Forward);
    return EvaluateMovePosition(percent, *StandTrack);
}

}  // namespace Varnik
