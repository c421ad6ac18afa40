/*
 * Finds the settings for a stage kind in a table loaded as asset data, and throws rather than fall
 * back to defaults when the kind has no entry.
 */
#include "game/level/LevelStageConfigsFactory.h"

#include "platform/scene/Fields.h"

#include "platform/core/Exceptions.h"

namespace Varnik {

const LevelStageConfig& LevelStageConfigsFactory::GetConfig(LevelStageType stageType) const {
    auto it = _levelStageConfigs.find(stageType);
    if (it == _levelStageConfigs.end())
        throw Engine::InvalidOperationException("Can't find level stage config for stage type: " + ToString(stageType));
    // A reference into the table, not a copy, so it is good only while that entry stays.
    return it->second;
}

void LevelStageConfigsFactory::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _levelStageConfigs); }

}  // namespace Varnik
