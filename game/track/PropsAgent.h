#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/rx/Disposable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/spline/Spline.h"

namespace Varnik {

// Carries a movable prop (a tooth, a toothbrush) along its stage's track at a constant speed,
// swaying between two lateral bounds. Unlike the tube, the lateral offset is in world units.
class PropsAgent : public Engine::Component {
public:
    enum class MoveType : int32_t { None = 0, OnHit = 1, OnAwake = 2 };

    double Percent() const { return _percent; }
    float HorizontalOffset() const { return _horizontalOffsetValue; }
    float HorizontalSpeed() const { return _horizontalSpeedValue; }
    bool IsMoving() const { return _moving != nullptr; }

    // Harmless while moving; does nothing for MoveType None or outside any stage.
    void StartMove();
    void StopMove();

    void Awake() override;
    void OnDestroy() override;
    void Fields(Engine::FieldVisitor& v) override;

    // Units per second along the track; negative goes towards the track's start.
    float _speed = 0.0f;
    // The sway bound, in world units either side of the centre line.
    float _horizontalOffset = 0.0f;
    float _horizontalSpeed = 0.0f;
    MoveType _moveType = MoveType::None;

private:
    bool MoveStep();

    Engine::Ref<Engine::Spline> _spline;
    Engine::Rx::DisposablePtr _moving;
    double _percent = 0.0;
    float _horizontalOffsetValue = 0.0f;
    float _horizontalSpeedValue = 0.0f;
};

void from_json(const nlohmann::json& j, PropsAgent::MoveType& type);
void to_json(nlohmann::json& j, PropsAgent::MoveType type);

}  // namespace Varnik
