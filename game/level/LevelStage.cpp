/*
 * Finds a stage's track and sets the stage's own props on it.
 */
#include "game/level/LevelStage.h"

#include "platform/scene/Fields.h"

#include "game/level/LevelTrack.h"
#include "game/level/TrackPlacement.h"
#include "platform/scene/GameObject.h"

namespace Varnik {

LevelTrack* LevelStage::Track() {
    if (!_track) _track.Reset(GetComponentInChildren<LevelTrack>());
    return _track.Get();
}

void LevelStage::PlaceProps() {
    LevelTrack* track = Track();
    if (!track) return;
    // The search also goes into stages nested below this one; their props are skipped, since they
    // must not land on this stage's track.
    for (TrackPlacement* placement : GetGameObject().GetComponentsInChildren<TrackPlacement>(true))
        if (placement->GetComponentInParent<LevelStage>() == this) placement->PlaceOn(*track);
}

void LevelStage::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _stageType); }

}  // namespace Varnik
