/*
 * Declares the level's environment field and looks up its stages container.
 */
#include "game/level/Level.h"

#include "game/level/LevelStagesContainer.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"

namespace Varnik {

void Level::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _environment); }

LevelStagesContainer* Level::StagesContainer() {
    // Only a found container is kept; without one, each call searches again.
    if (!_stagesContainer) _stagesContainer = GetGameObject().GetComponentInChildren<LevelStagesContainer>(true);
    return _stagesContainer.Get();
}

}  // namespace Varnik
