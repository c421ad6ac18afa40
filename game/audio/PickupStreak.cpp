#include "game/audio/PickupStreak.h"

#include <algorithm>

#include "game/level/LevelStage.h"
#include "game/level/LevelTrack.h"
#include "game/toothpaste/ToothPasteProps.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/Spline.h"

namespace Varnik {

namespace {

// Whether the tube has gone past the end of `strip`: further along the stage's track (so a bend or
// a turn back does not fool it), or, on a stage without one, along the strip's own direction.
bool Passed(const ToothPasteProps& strip, const Engine::Vector3& tube, const Engine::Spline* track) {
    const Engine::Spline* border = strip.BorderSpline();
    if (!border || border->PointCount() < 2) return false;
    const Engine::Vector3 start = border->GetPoint(0).position;
    const Engine::Vector3 end = border->GetPoint(border->PointCount() - 1).position;
    if (track && track->PointCount() >= 2) return track->Project(tube).percent > track->Project(end).percent;
    return glm::dot(tube - end, end - start) > 0.0f;
}

}  // namespace

bool PickupStreak::Seen(const ToothPasteProps& strip) const {
    return std::any_of(_seen.begin(), _seen.end(), [&](const auto& ref) { return ref.Get() == &strip; });
}

void PickupStreak::Reset() {
    _seen.clear();
    _stage.Reset();
    _length = 0;
}

int PickupStreak::Eat(ToothPasteProps& strip, const Engine::Vector3& tubePosition) {
    auto* stage = strip.GetComponentInParent<LevelStage>();
    Engine::GameObject* stageObject = stage ? &stage->GetGameObject() : nullptr;
    if (_stage.Get() != stageObject) {
        Reset();
        _stage.Reset(stageObject);
    }
    std::erase_if(_seen, [](const auto& ref) { return !ref; });
    if (Seen(strip)) return _length;
    bool missed = false;
    LevelTrack* track = stage ? stage->Track() : nullptr;
    const Engine::Spline* spline = track ? track->Spline() : nullptr;
    if (stageObject)
        for (ToothPasteProps* other : stageObject->GetComponentsInChildren<ToothPasteProps>())
            if (other != &strip && !Seen(*other) && Passed(*other, tubePosition, spline)) {
                missed = true;
                _seen.emplace_back(other);
            }
    _seen.emplace_back(&strip);
    _length = missed ? 1 : _length + 1;
    return _length;
}

}  // namespace Varnik
