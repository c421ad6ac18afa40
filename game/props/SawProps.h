#pragma once
#include <string>

#include "game/upgrades/UpgradeType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace Varnik {

// A spinning blade on the track: running into it lowers a stat and knocks the tube back. A tube
// that keeps running into it (nobody steering) does not bounce off it for ever: the strike that
// makes `_strikesToShatter` in a row shatters the blade, and the tube runs on through its pieces.
class SawProps : public Engine::Component {
public:
    void Fields(Engine::FieldVisitor& v) override;
    void Awake() override;

    UpgradeType Type() const { return _type; }
    // Before the stat's factor; a negative damage raises the stat.
    float Damage() const { return _damage; }
    const Engine::Tweens::TweenPtr& SpinTween() const { return _spin; }

    // Counts a strike on the tube; true when it is the one that shatters the blade.
    bool Strike();
    int Strikes() const { return _strikes; }
    bool IsShattered() const { return _shattered; }
    // The blade breaks: it stops, its pieces fly (`_shatterEffect`, in the world), and the saw is
    // gone from the track.
    void Shatter();

    UpgradeType _type = UpgradeType::Power;
    float _damage = 1.0f;
    Engine::Ref<Engine::Transform> _saw;
    // Seconds per full turn of the blade.
    float _animationDuration = 1.0f;
    // The strike that shatters the blade (the first at the least: a saw that never breaks would
    // hold a tube nobody steers for ever).
    int _strikesToShatter = 3;
    Engine::PrefabPtr _shatterEffect;

private:
    Engine::Tweens::TweenPtr _spin;
    int _strikes = 0;
    bool _shattered = false;
};

}  // namespace Varnik
