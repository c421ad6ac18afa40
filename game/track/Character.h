#pragma once
#include <functional>

#include "game/level/LevelStageType.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/DataCheck.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace Varnik {

class TrackAgent;
class CharacterCollider;
class BaseCapacityDisplay;

// The toothpaste tube: the parts other systems reach for, and its pose for each kind of stage.
// A pose moves the object to the stage's start point and turns the visible tube (the view
// child) relative to it: upright on collect, lying over the teeth on clean, raised on shoot.
class Character : public Engine::Component, public Engine::IDataCheck {
public:
    // Every pose turns the view, the track agent moves the tube and the collider meets the props:
    // without any of them the tube cannot run.
    std::string MissingPiece() override {
        if (!_view) return "the Character has no _view (the child that carries the visible tube)";
        if (!_trackAgent) return "the Character has no _trackAgent (the TrackAgent that runs it along the track)";
        if (!_collider) return "the Character has no _collider (the CharacterCollider that meets the props)";
        return {};
    }

    TrackAgent* Agent() const { return _trackAgent.Get(); }
    CharacterCollider* Collider() const { return _collider.Get(); }
    Engine::Transform* ShootPoint() const { return _shootPoint.Get(); }
    Engine::Transform* View() const { return _view.Get(); }

    // At once when duration <= 0 (the tube's own rotation reset too), else animated over it.
    void ToCollectState(const Engine::Vector3& characterPoint, float duration);
    void ToCleanState(const Engine::Vector3& characterPoint, float duration);
    void ToShootState(const Engine::Vector3& characterPoint, float duration);
    // The pose of a stage kind (its row's), as the three above.
    void ToPose(StagePose pose, const Engine::Vector3& characterPoint, float duration);
    // The starting pose of a shooting level, at once.
    void ToInitShootState(const Engine::Vector3& characterPoint, const Engine::Quaternion& rotation);

    static constexpr Engine::Vector3 CleanViewPosition{0.0f, 4.0f, -1.5f};
    static constexpr Engine::Vector3 CleanViewAngles{90.0f, 180.0f, 0.0f};
    static constexpr Engine::Vector3 ShootViewPosition{0.0f, 1.0f, 0.0f};

    void Fields(Engine::FieldVisitor& v) override;

    Engine::Ref<TrackAgent> _trackAgent;
    Engine::Ref<CharacterCollider> _collider;
    Engine::Ref<Engine::Transform> _view;
    Engine::Ref<Engine::Transform> _shootPoint;
    // Optional: without one the poses leave the paste display alone.
    Engine::Ref<BaseCapacityDisplay> _capacityPresenter;

private:
    enum class Move { Straight, Jump };
    // `display` switches the paste display for the pose over the duration (0: at once) and may
    // hand back its tween, which then runs with the pose.
    using Display = std::function<Engine::Tweens::TweenPtr(float duration)>;
    void ToState(const Engine::Vector3& characterPoint, float duration, const Engine::Vector3& viewPosition,
                 const Engine::Vector3& viewAngles, Move move, const Display& display);

    // The pose under way: a new pose (a restarted level's first, at once) replaces it.
    void StopPose();
    Engine::Tweens::TweenPtr _pose;
};

}  // namespace Varnik
