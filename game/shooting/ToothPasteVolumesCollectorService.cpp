/*
 * Keeps collected brushes in order of collection until they are poured. That order decides both
 * where each one stands and which strip it fills. References to destroyed brushes are dropped
 * before each count.
 */
#include "game/shooting/ToothPasteVolumesCollectorService.h"

#include <algorithm>

#include "game/shooting/ToothBrushProps.h"
#include "game/level/LevelStage.h"
#include "game/level/IStageCursor.h"
#include "game/toothpaste/ToothPasteProps.h"
#include "game/level/LevelTrack.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/Spline.h"

namespace Varnik {

namespace {
// Brushes line up this far beyond the track's edge, and this far apart one behind the other.
constexpr float kSideGap = 1.25f;
constexpr float kStandSpacing = 4.0f;
}  // namespace

void ToothPasteVolumesCollectorService::DropDestroyed() {
    std::erase_if(_toothPasteVolumes, [](const Engine::Ref<ToothBrushProps>& brush) { return !brush; });
}

size_t ToothPasteVolumesCollectorService::VolumesCount() {
    DropDestroyed();
    return _toothPasteVolumes.size();
}

void ToothPasteVolumesCollectorService::Collect(ToothBrushProps& toothPasteVolume) {
    LevelStage* stage = _stageTransition.CurrentStage();
    LevelStage* next = _stageTransition.GetNextStage();
    LevelTrack* moveTrack = stage->Track();

    ToothPasteVolumeCollectAnimationData data;
    data.StartPercent = moveTrack->Spline()->Project(toothPasteVolume.GetTransform().Position()).percent;
    // Negative, so the brush goes against the spline's right vector: a Width of 3 gives -4.25.
    data.HorizontalOffset = -kSideGap - moveTrack->Width();
    data.MoveTrack = moveTrack;
    data.StandTrack = next->Track();
    // Counted before this brush is added, so the first stands at 0, the second at 4 and the third
    // at 8.
    data.StandDistance = static_cast<float>(VolumesCount()) * kStandSpacing;

    toothPasteVolume.Collect(data);
    _toothPasteVolumes.emplace_back(&toothPasteVolume);
}

void ToothPasteVolumesCollectorService::SpawnToothPaste(float duration) {
    LevelStage* next = _stageTransition.GetNextStage();
    std::vector<ToothPasteProps*> strips = next->GetGameObject().GetComponentsInChildren<ToothPasteProps>();
    // VolumesCount also removes dead references, which the loop below relies on when it
    // dereferences each entry.
    if (strips.size() < VolumesCount())
        throw Engine::InvalidOperationException(
            "The count of tooth paste volumes should be less or equal as toothpastes");

    for (size_t i = 0; i < _toothPasteVolumes.size(); ++i) {
        ToothBrushProps& brush = *_toothPasteVolumes[i];
        // Brush i fills strip i, and extra strips are left alone. A brush at 5 of 10 passes 0.5,
        // and both animations share one duration.
        strips[i]->DetalizePoints(brush.CapacityFactor());
        strips[i]->Animate(duration);
        brush.WithdrawAll(duration);
    }
    // The next brush collected stands at distance 0 again.
    _toothPasteVolumes.clear();
}

}  // namespace Varnik
