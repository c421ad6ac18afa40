/*
 * Finds the level's stage container on demand and keeps the reference. A failed search is not
 * remembered, so the next call searches again.
 */
#include "game/flow/Level.h"

#include "game/stages/LevelStagesContainer.h"
#include "platform/scene/GameObject.h"

namespace Varnik {

LevelStagesContainer* Level::StagesContainer() {
    if (!_stagesContainer) _stagesContainer = GetGameObject().GetComponentInChildren<LevelStagesContainer>(true);
    return _stagesContainer.Get();
}

}  // namespace Varnik
