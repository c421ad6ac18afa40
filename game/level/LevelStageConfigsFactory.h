#pragma once
#include "framework/collections/SerializedDictionary.h"
#include "framework/installers/ConfigAsset.h"
#include "game/level/LevelStageConfig.h"
#include "game/level/LevelStageType.h"

namespace Varnik {

class LevelStageTypeConfigDictionary : public Oskel::SerializedDictionary<LevelStageType, LevelStageConfig> {};

// The stage configs by stage kind. Several kinds may hold equal configs; each entry is its own copy.
class LevelStageConfigsFactory : public Oskel::ConfigAsset<LevelStageConfigsFactory> {
public:
    // Throws when the table lacks the kind.
    const LevelStageConfig& GetConfig(LevelStageType stageType) const;

    void Fields(Engine::FieldVisitor& v) override;

    LevelStageTypeConfigDictionary _levelStageConfigs;
};

}  // namespace Varnik
