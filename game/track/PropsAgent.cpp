/*
 * Moves a prop by a track coordinate: a percent plus a sideways offset. Awake projects the prop's
 * placed position onto the stage's spline to get that coordinate; StartMove then registers
 * MoveStep as a frame routine, which advances both values and writes the position. _moving holds
 * that routine and doubles as the running flag, so ending the routine has to clear it.
 */
#include "game/track/PropsAgent.h"

#include "platform/scene/Fields.h"

#include <algorithm>
#include <cmath>

#include "game/level/LevelStage.h"
#include "game/level/LevelTrack.h"
#include "platform/scene/GameObject.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/EnumJson.h"

namespace Varnik {

namespace {
constexpr Engine::UI::EnumName<PropsAgent::MoveType> kMoveTypes[] = {
    {PropsAgent::MoveType::None, "None"},
    {PropsAgent::MoveType::OnHit, "OnHit"},
    {PropsAgent::MoveType::OnAwake, "OnAwake"},
};
}  // namespace

void from_json(const nlohmann::json& j, PropsAgent::MoveType& type) { Engine::UI::EnumFromJson(j, type, kMoveTypes); }
void to_json(nlohmann::json& j, PropsAgent::MoveType type) { Engine::UI::EnumToJson(j, type, kMoveTypes); }

void PropsAgent::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _speed, _horizontalOffset, _horizontalSpeed, _moveType);
}

void PropsAgent::Awake() {
    LevelStage* stage = GetComponentInParent<LevelStage>();
    LevelTrack* track = stage ? stage->Track() : nullptr;
    _spline.Reset(track ? track->Spline() : nullptr);
    if (!_spline) return;

    // The object keeps its place until the first move step; only the coordinate is taken here.
    Engine::Vector3 position = GetTransform().Position();
    Engine::SplineSample s = _spline->Project(position);
    _percent = s.percent;
    // Undoing the sample's rotation turns the world offset into the track's own axes, where x is
    // the sideways distance; the other two parts are dropped.
    float lateral = (glm::inverse(s.rotation) * (position - s.position)).x;
    _horizontalOffsetValue = std::clamp(lateral, -_horizontalOffset, _horizontalOffset);
    _horizontalSpeedValue = _horizontalSpeed;

    if (_moveType == MoveType::OnAwake) StartMove();
}

void PropsAgent::StartMove() {
    if (_moveType == MoveType::None || !_spline || _moving) return;
    _moving = Engine::Time::Loop().StartRoutine([this] { return MoveStep(); });
}

void PropsAgent::StopMove() {
    if (!_moving) return;
    auto moving = std::move(_moving);
    _moving = nullptr;
    moving->Dispose();
}

void PropsAgent::OnDestroy() { StopMove(); }

bool PropsAgent::MoveStep() {
    if (!_spline) return true;  // the track went with its level; the prop goes the same frame
    float dt = Engine::Time::deltaTime();
    auto direction = _speed >= 0 ? Engine::Spline::Direction::Forward : Engine::Spline::Direction::Backward;
    // Travel takes a length and a direction apart, so the sign goes into the direction: a _speed
    // of -3 is 3 units a second backward.
    _percent = _spline->Travel(_percent, std::abs(_speed) * dt, direction);

    _horizontalOffsetValue += _horizontalSpeedValue * dt;
    if (std::abs(_horizontalOffsetValue) >= _horizontalOffset) {
        // Without the clamp, an overshoot could still be outside after the next step and turn the
        // prop outward again. With a bound of 2, 2.1 becomes 2 and the next step heads inward; a
        // bound of 0 pins the prop to the centre line.
        _horizontalOffsetValue = std::clamp(_horizontalOffsetValue, -_horizontalOffset, _horizontalOffset);
        _horizontalSpeedValue = -_horizontalSpeedValue;
    }

    Engine::SplineSample s = _spline->Evaluate(_percent);
    GetTransform().SetPosition(s.position + s.right * _horizontalOffsetValue);
    return true;
}

}  // namespace Varnik
