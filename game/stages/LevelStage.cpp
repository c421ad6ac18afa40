/*
 * Finds the stage's track among its children on first use and keeps it.
 */
#include "game/stages/LevelStage.h"

#include "game/track/LevelTrack.h"
#include "platform/scene/GameObject.h"

namespace Varnik {

LevelTrack* LevelStage::Track() {
    if (!_track) _track.Reset(GetComponentInChildren<LevelTrack>());
    return _track.Get();
}

}  // namespace Varnik
