#include "game/props/SawProps.h"

#include <algorithm>

#include "platform/scene/Fields.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/Shortcuts.h"

namespace Varnik {

void SawProps::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _type, _damage, _saw, _animationDuration, _strikesToShatter, _shatterEffect);
}

void SawProps::Awake() {
    Engine::Transform* blade = _saw.Get();
    if (!blade) return;
    namespace Tw = Engine::Tweens;
    // A full turn each loop, relative to wherever the blade stands, so restarts never jump.
    _spin = Tw::DOLocalRotate(*blade, {0.0f, 0.0f, 360.0f}, _animationDuration, Tw::RotateMode::FastBeyond360)
                ->SetRelative(true)
                ->SetEase(Tw::Ease::Linear)
                ->SetLoops(-1, Tw::LoopType::Restart)
                ->SetLink(GetGameObject());
}

bool SawProps::Strike() {
    ++_strikes;
    return _strikes >= std::max(_strikesToShatter, 1);
}

void SawProps::Shatter() {
    if (_shattered) return;
    _shattered = true;
    if (_spin) _spin->Kill(false);
    if (_shatterEffect) {
        // In the world: the pieces fly on after the saw is gone.
        const Engine::Transform* blade = _saw.Get();
        Engine::GameObject* effect = Engine::Instantiate(_shatterEffect, nullptr);
        effect->GetTransform().SetPosition(blade ? blade->Position() : GetTransform().Position());
    }
    GetGameObject().SetActive(false);
}

}  // namespace Varnik
