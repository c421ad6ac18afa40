/*
 * Reads, writes and range-checks the numbers of a stage config. A config from JSON is parsed into
 * a local object, checked, and copied to the target only if nothing threw. MissingPiece() runs the
 * same CheckRanges() and turns its exception into text, so both ways apply the same limits.
 */
#include "game/level/LevelStageConfig.h"

#include "game/level/DeclaredFields.h"
#include "platform/scene/Fields.h"

#include <string>

#include <fmt/format.h>

#include "platform/core/Exceptions.h"

namespace Varnik {

void from_json(const nlohmann::json& j, LevelStageConfig& config) {
    LevelStageConfig read;
    ReadDeclaredFields(j, "a stage config", [&read](Engine::FieldVisitor& v) { read.Fields(v); });
    read.CheckRanges();
    config = read;
}

void to_json(nlohmann::json& j, const LevelStageConfig& config) {
    LevelStageConfig copy = config;  // Fields() serves reading too, so it isn't const
    WriteDeclaredFields(j, [&copy](Engine::FieldVisitor& v) { copy.Fields(v); });
}

void LevelStageConfig::CheckRanges() const {
    // Throws, so the first field out of range ends the check. The slash makes the name a path:
    // "/_rejectDistance".
    auto fail = [](const char* field, const std::string& what) {
        throw Engine::NestedDataError(std::string("/") + field, what);
    };
    // A tube that does not move forward never reaches the stage's end.
    if (!(_characterSpeed.x >= 0 && _characterSpeed.x <= MaxSpeed && _characterSpeed.y > 0 &&
          _characterSpeed.y <= MaxSpeed))
        fail("_characterSpeed", fmt::format("expected a steering gain from 0 to {0} and a forward speed above 0 and "
                                            "at most {0} units per second, got [{1}, {2}]",
                                            MaxSpeed, _characterSpeed.x, _characterSpeed.y));
    // Each range is written as a negated "inside" test so that NaN, which fails every comparison,
    // is refused too.
    if (!(_rejectDistance >= 0 && _rejectDistance <= MaxSpeed))
        fail("_rejectDistance", fmt::format("expected a distance from 0 to {}, got {}", MaxSpeed, _rejectDistance));
    if (!(_recoverySpeedDuration >= 0 && _recoverySpeedDuration <= 60))
        fail("_recoverySpeedDuration", fmt::format("expected seconds from 0 to 60, got {}", _recoverySpeedDuration));
}

// An empty string means every range holds; otherwise it tells the first fault only.
std::string LevelStageConfig::MissingPiece() {
    try {
        CheckRanges();
    } catch (const Engine::NestedDataError& e) {
        return e.what();
    }
    return {};
}

void LevelStageConfig::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _cameraOffset, _cameraAngle, _characterSpeed);
    // The speed must be given; the other four fields may be left out and keep their defaults.
    v.Require("_characterSpeed");
    ENGINE_FIELDS(v, _rejectDistance, _recoverySpeedDuration);
}

}  // namespace Varnik
