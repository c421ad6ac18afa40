/*
 * Keeps a brush's paste amount and makes its label and spline mesh follow it. The amount changes
 * at once, while the look glides after it, so the two can differ for a while after a hit. Awake
 * sets the starting amount and shows it before any filling. Collecting closes the brush to further
 * hits and sends it off along the track; withdrawing later empties just the mesh.
 */
#include "game/shooting/ToothBrushProps.h"

#include "platform/scene/Fields.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/TextMesh.h"
#include "game/track/PropsAgent.h"
#include "platform/core/Current.h"
#include "platform/physics/Collider.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/render/SplineMesh.h"
#include "platform/tween/Shortcuts.h"

namespace Varnik {

namespace Tw = Engine::Tweens;

void ToothBrushProps::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _maxCapacity, _startCapacity, _textMesh, _splineMesh, _shootCollider, _trigger, _model, _agent);
}

void ToothBrushProps::Awake() {
    _currentCapacity = _startCapacity;
    InitPresenter();
}

// 2.5 of 10 gives 0.25. The division needs a _maxCapacity above zero.
float ToothBrushProps::CapacityFactor() const { return std::clamp(_currentCapacity / _maxCapacity, 0.0f, 1.0f); }

// With both amounts near 10 the tolerance is about 0.00001, so rounding in summed damage doesn't
// keep a brush from being full. The tiny second term keeps the tolerance above zero when both are
// 0, since the comparison is strict.
bool ToothBrushProps::IsFull() const {
    const float a = _maxCapacity, b = _currentCapacity;
    const float tolerance =
        std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
    return std::abs(a - b) < tolerance;
}

PropsAgent* ToothBrushProps::Agent() {
    if (!_agent) _agent.Reset(GetComponent<PropsAgent>());
    return _agent.Get();
}

// 0.375 gives 37.5 and so "38%", while 0.625 gives 62.5 and so "62%".
std::string ToothBrushProps::FormatPercent(float factor) {
    // nearbyint under the default rounding mode sends halves to the even neighbour.
    return std::to_string(static_cast<long>(std::nearbyint(factor * 100.0f))) + "%";
}

void ToothBrushProps::ShowFactor(float factor) {
    _presenterFactor = factor;
    _labelText = FormatPercent(factor);
    if (Engine::Transform* label = _textMesh.Get())
        Engine::TextMesh::Write(label->GetComponent<Engine::TextMesh>(), _labelText);
    if (Engine::SplineMesh* mesh = _splineMesh.Get()) mesh->SetClipTo(factor);
}

void ToothBrushProps::InitPresenter() {
    if (Engine::Transform* model = _model.Get()) {
        auto* random = Engine::Current<Engine::Random>::Get();
        // Without a current Random the model gets angle 0.
        const float angle = random ? random->Range(0.0f, 360.0f) : 0.0f;
        model->SetLocalRotation(Engine::Math::AngleAxis(angle, Engine::Math::Up()));
    }
    ShowFactor(CapacityFactor());
}

void ToothBrushProps::UpdatePresenter() {
    // Each fill glides on from what is shown; an earlier glide is left to run.
    Engine::Ref<ToothBrushProps> self(this);
    Tw::DOVirtualFloat(_presenterFactor, CapacityFactor(), 0.5f, [self](float value) {
        if (self) self->ShowFactor(value);
    })->SetLink(GetGameObject());
}

void ToothBrushProps::AddCapacity(float capacity) {
    // Surplus paste is lost: 9 plus 3 with a maximum of 10 stays at 10.
    _currentCapacity = std::clamp(_currentCapacity + capacity, 0.0f, _maxCapacity);
    UpdatePresenter();
    if (PropsAgent* agent = Agent()) agent->StartMove();
}

void ToothBrushProps::Collect(const ToothPasteVolumeCollectAnimationData& data) {
    if (PropsAgent* agent = Agent()) agent->StopMove();
    // Both ways in, bullets and the tube, are closed before the ride starts.
    if (Engine::Collider* collider = _shootCollider.Get()) collider->SetEnabled(false);
    if (ToothBrushTrigger* trigger = _trigger.Get()) trigger->Disable();

    Engine::Transform& transform = GetTransform();
    Engine::Ref<ToothBrushProps> self(this);
    // The steps run end to end: a one-second jump to the track's side with the label shrinking
    // alongside, one second along the track to percent 1, then a half-second jump to the standing
    // place. The middle step captures data by value but reads MoveTrack on each update, so that
    // track must last until then.
    auto sequence = Tw::Sequence::Create();
    sequence->Append(Tw::DOJump(transform, data.JumpPosition(), 2.0f, 1, 1.0f));
    if (Engine::Transform* label = _textMesh.Get()) sequence->Join(Tw::DOScale(*label, 0.0f, 1.0f));
    sequence->Append(Tw::DOVirtualFloat(static_cast<float>(data.StartPercent), 1.0f, 1.0f, [self, data](float value) {
        if (self) self->GetTransform().SetPosition(data.EvaluateMovePosition(value, *data.MoveTrack));
    }));
    sequence->Append(Tw::DOJump(transform, data.StandPosition(), 2.0f, 1, 0.5f));
    sequence->SetLink(GetGameObject());
}

void ToothBrushProps::WithdrawAll(float duration) {
    Engine::Ref<ToothBrushProps> self(this);
    Tw::DOVirtualFloat(CapacityFactor(), 0.0f, duration, [self](float value) {
        if (!self) return;
        // Set here directly because ShowFactor would rewrite the label too.
        self->_presenterFactor = value;
        if (Engine::SplineMesh* mesh = self->_splineMesh.Get()) mesh->SetClipTo(value);
    })->SetLink(GetGameObject());
}

}  // namespace Varnik
