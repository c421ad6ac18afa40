/*
 * Answers a completed level by spawning a burst and playing one tween sequence on the body: a jump
 * with a spin, then a squash. Inject subscribes Play to the level result; without that service,
 * nothing here starts it. The sequence is kept in _jump so that a repeat or the object's
 * destruction can end it.
 */
#include "game/track/FinishCelebrationVFX.h"

#include "game/progress/LevelResultService.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/Shortcuts.h"
#include "platform/tween/Tweeners.h"

namespace Varnik {

namespace Tw = Engine::Tweens;

void FinishCelebrationVFX::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _burst, _body, _jumpHeight, _jumps, _jumpDuration, _turns);
}

void FinishCelebrationVFX::Inject(const Engine::DI::Container& container) {
    _levelResult = container.TryResolve<LevelResultService>();
    if (!_levelResult) return;
    _subscriptions.Add(_levelResult->Complete.Subscribe([this](Engine::Rx::Unit) { Play(); }));
}

void FinishCelebrationVFX::OnDestroy() {
    _subscriptions.Dispose();
    if (_jump) _jump->Kill();
}

void FinishCelebrationVFX::Play() {
    if (_burst) Engine::Instantiate(*_burst, GetTransform().Position(), Engine::Quaternion(1, 0, 0, 0), nullptr);
    Engine::Transform* body = _body.Get();
    if (!body) return;
    // Completing the old jump runs its OnComplete, which puts the body back at rest; otherwise the
    // pose read below could be one in mid-air and would become the new rest.
    if (_jump) _jump->Kill(true);
    const Engine::Vector3 rest = body->LocalPosition();
    const Engine::Vector3 angles = body->LocalEulerAngles();
    _jump = Tw::Sequence::Create()
                ->Append(Tw::DOLocalJump(*body, rest, _jumpHeight, _jumps, _jumpDuration))
                ->Join(Tw::DOLocalRotate(*body, angles + Engine::Vector3(0, 360.0f * _turns, 0), _jumpDuration,
                                         Tw::RotateMode::FastBeyond360)
                           ->SetEase(Tw::Ease::OutQuad))
                ->Append(Tw::DOPunchScale(*body, Engine::Vector3(0.18f, -0.14f, 0.18f), 0.35f, 4, 0.6f))
                ->SetLink(body->GetGameObject())
                ->OnComplete([body, rest, angles] {
                    // With the default 2 turns the spin ends 720 degrees past the start angle;
                    // writing the saved angles back keeps them from growing with each jump.
                    body->SetLocalPosition(rest);
                    body->SetLocalEulerAngles(angles);
                });
}

}  // namespace Varnik
