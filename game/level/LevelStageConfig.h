#pragma once
#include <nlohmann/json.hpp>

#include "platform/assets/Asset.h"
#include "platform/core/Math.h"
#include "platform/scene/DataCheck.h"

namespace Varnik {

// How one kind of stage is framed and played: camera pose relative to the track, the tube's
// steering gain and forward speed, and the knock-back of obstacles.
class LevelStageConfig : public Engine::Asset, public Engine::IDataCheck {
public:
    LevelStageConfig() = default;
    LevelStageConfig(Engine::Vector3 cameraOffset, Engine::Vector3 cameraAngle, Engine::Vector2 characterSpeed,
                     float rejectDistance, float recoverySpeedDuration)
        : _cameraOffset(cameraOffset),
          _cameraAngle(cameraAngle),
          _characterSpeed(characterSpeed),
          _rejectDistance(rejectDistance),
          _recoverySpeedDuration(recoverySpeedDuration) {}

    // In the track sample's frame: x right, y up, z along the track.
    const Engine::Vector3& CameraOffset() const { return _cameraOffset; }
    // Euler degrees on top of the track's rotation.
    const Engine::Vector3& CameraAngle() const { return _cameraAngle; }
    // x: change of the normalised lateral position per screen width dragged; y: units per second.
    const Engine::Vector2& CharacterSpeed() const { return _characterSpeed; }
    // World units along the track.
    float RejectDistance() const { return _rejectDistance; }
    // Seconds from standstill back to full speed.
    float RecoverySpeedDuration() const { return _recoverySpeedDuration; }

    void Fields(Engine::FieldVisitor& v) override;
    // Throws NestedDataError naming the field out of its range: a forward speed that is not above 0,
    // anything negative or beyond MaxSpeed.
    void CheckRanges() const;
    static constexpr float MaxSpeed = 1000.0f;
    // The same, for a config that is a file of its own.
    std::string MissingPiece() override;

private:
    Engine::Vector3 _cameraOffset{0.0f};
    Engine::Vector3 _cameraAngle{0.0f};
    Engine::Vector2 _characterSpeed{0.0f};
    float _rejectDistance = 0.0f;
    float _recoverySpeedDuration = 0.0f;
};

// A config written inside another asset (the table of configs by stage kind): the same fields,
// and a key it doesn't know fails the load.
void from_json(const nlohmann::json& j, LevelStageConfig& config);
void to_json(nlohmann::json& j, const LevelStageConfig& config);

}  // namespace Varnik
