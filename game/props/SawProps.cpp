#include "game/props/SawProps.h"

#include "platform/scene/Fields.h"

#include "platform/scene/GameObject.h"
#include "platform/tween/Shortcuts.h"

namespace Varnik {

void SawProps::Fields(Engine::FieldVisitor& v) {
    v.Field("_type", _type);
    v.Field("_damage", _damage);
    v.Field("_saw", _saw);
    v.Field("_animationDuration", _animationDuration);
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

}  // namespace Varnik
