#include "game/level/LevelStageConfig.h"

#include "game/level/DeclaredFields.h"
#include "platform/scene/Fields.h"

namespace Varnik {

void from_json(const nlohmann::json& j, LevelStageConfig& config) {
    LevelStageConfig read;
    ReadDeclaredFields(j, "a stage config", [&read](Engine::FieldVisitor& v) { read.Fields(v); });
    config = read;
}

void to_json(nlohmann::json& j, const LevelStageConfig& config) {
    LevelStageConfig copy = config;  // Fields() serves reading too, so it isn't const
    WriteDeclaredFields(j, [&copy](Engine::FieldVisitor& v) { copy.Fields(v); });
}

void LevelStageConfig::Fields(Engine::FieldVisitor& v) {
    v.Field("_cameraOffset", _cameraOffset);
    v.Field("_cameraAngle", _cameraAngle);
    v.Field("_characterSpeed", _characterSpeed);
    v.Field("_rejectDistance", _rejectDistance);
    v.Field("_recoverySpeedDuration", _recoverySpeedDuration);
}

}  // namespace Varnik
