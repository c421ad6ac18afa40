#pragma once
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace Varnik {

// What the tube's poses switch: how it shows the paste it carries in each kind of stage. The
// paste subsystem implements it; the tube only knows this much.
class BaseCapacityDisplay : public Engine::Component {
public:
    // Collect and clean stages: the tube follows the paste it holds, with or without the label.
    // The returned tween (only when duration > 0) belongs to the caller.
    virtual Engine::Tweens::TweenPtr ObserveCapacity(bool showLabel, float duration) = 0;
    // Shoot stages: the tube pulses with the shots.
    virtual Engine::Tweens::TweenPtr PlayShootAnimation(float duration) = 0;
    // Every running display stops.
    virtual void StopAll() = 0;
};

}  // namespace Varnik
