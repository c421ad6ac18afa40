#pragma once
#include <string>

#include "game/upgrades/UpgradeType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace Varnik {

// A spinning blade on the track: running into it lowers a stat and knocks the tube back.
class SawProps : public Engine::Component {
public:
    void Fields(Engine::FieldVisitor& v) override;
    void Awake() override;

    UpgradeType Type() const { return _type; }
    // Before the stat's factor; a negative damage raises the stat.
    float Damage() const { return _damage; }
    const Engine::Tweens::TweenPtr& SpinTween() const { return _spin; }

    UpgradeType _type = UpgradeType::Power;
    float _damage = 1.0f;
    Engine::Ref<Engine::Transform> _saw;
    // Seconds per full turn of the blade.
    float _animationDuration = 1.0f;

private:
    Engine::Tweens::TweenPtr _spin;
};

}  // namespace Varnik
