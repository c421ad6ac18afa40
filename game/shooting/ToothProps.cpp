/*
 * Draws and animates shootable teeth as they are cleaned. Awake fills _data and draws the first
 * state; a Clean that finds something left changes _data, redraws through UpdatePresenter and
 * starts the agent. The presenters only read _data, so it has to change before they run. They are
 * virtual, as are Freeze and Disappear, which lets the final tooth add its health label to the
 * same flow.
 */
#include "game/shooting/ToothProps.h"

#include "platform/scene/Fields.h"

#include <cmath>

#include "platform/render/TextMesh.h"
#include "game/teeth/MouthToothCaries.h"
#include "game/track/PropsAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tweens.h"

namespace Varnik {

namespace Tw = Engine::Tweens;

BaseToothProps::BaseToothProps() : _dirtinessId(Engine::Material::PropertyToID("_Dirtiness")) {}

void BaseToothProps::Fields(Engine::FieldVisitor& v) {
    Engine::NestedValueField(
        v, "_data", _data,
        "expected {\"_maxDirtiness\": ..., \"_startDirtinessEffect\": ..., \"_maxCariesness\": ...}");
    ENGINE_FIELDS(v, _reward, _toothRenderer, _caries, _shootCollider, _agent);
}

void BaseToothProps::Awake() {
    _data.Init();
    // Has to follow Init, since the presenter reads the data. The call is virtual, so a final
    // tooth also writes its label here.
    InitPresenter();
}

PropsAgent* BaseToothProps::Agent() {
    if (!_agent) _agent.Reset(GetComponent<PropsAgent>());
    return _agent.Get();
}

void BaseToothProps::Clean(float cleanValue) {
    // A tooth that is already clear is neither redrawn nor set moving again.
    if (_data.IsClear()) return;
    _data.Clean(cleanValue);
    UpdatePresenter();
    if (auto* agent = Agent()) agent->StartMove();
}

void BaseToothProps::ShowDirt() {
    // Shootable teeth deform by the dirt's effect, not by its share as mouth teeth do.
    if (auto* renderer = _toothRenderer.Get()) {
        renderer->GetMaterial().SetFloat(_dirtinessId, _data.DirtinessEffect());
        // Blend shape weights run to 100, so an effect of 0.5 gives a weight of 50.
        renderer->SetBlendShapeWeight(0, _data.DirtinessEffect() * 100.0f);
    }
}

void BaseToothProps::InitPresenter() {
    ShowDirt();
    if (auto* caries = _caries.Get()) caries->Init(_data.HasCaries());
}

void BaseToothProps::UpdatePresenter() {
    ShowDirt();
    if (auto* caries = _caries.Get()) caries->Clean(_data.CariesnessFactor(), GetTransform().Position());
}

void BaseToothProps::Disappear() {
    // Virtual: both subclasses override Freeze without calling the base one, so for them this
    // disables only the trigger.
    Freeze();
    auto& transform = GetTransform();
    // The tween outlives this call, so its callback holds a Ref and checks it in case the object
    // is gone by then.
    Engine::Ref<Engine::GameObject> self(&GetGameObject());
    Tw::Sequence::Create()
        ->Append(Tw::DOMove(transform, transform.Position() + Engine::Vector3(0, 6, 0), 1.0f))
        ->Join(Tw::DOScale(transform, 0.0f, 1.0f))
        ->OnComplete([self] {
            if (auto* o = self.Get()) o->SetActive(false);
        });
}

void BaseToothProps::Freeze() {
    if (auto* agent = Agent()) agent->StopMove();
    if (auto* collider = _shootCollider.Get()) collider->SetEnabled(false);
}

void ToothProps::Fields(Engine::FieldVisitor& v) {
    BaseToothProps::Fields(v);
    ENGINE_FIELDS(v, _trigger);
}

void ToothProps::Freeze() {
    if (auto* trigger = _trigger.Get()) trigger->Disable();
}

void FinalToothProps::Fields(Engine::FieldVisitor& v) {
    BaseToothProps::Fields(v);
    ENGINE_FIELDS(v, _trigger, _textMesh);
}

int FinalToothProps::CalculateHealth() const {
    // Rounding up keeps a nearly clean tooth from showing 0: 0.2 dirt with no caries left shows 1,
    // and 2.5 plus 1 shows 4.
    return static_cast<int>(std::ceil(_data.CurrentDirtiness() + _data.CurrentCariesness()));
}

void FinalToothProps::WriteLabel() {
    if (Engine::Transform* label = _textMesh.Get())
        Engine::TextMesh::Write(label->GetComponent<Engine::TextMesh>(), _labelText);
}

void FinalToothProps::InitPresenter() {
    BaseToothProps::InitPresenter();
    _labelText = std::to_string(CalculateHealth());
    WriteLabel();
}

void FinalToothProps::UpdatePresenter() {
    BaseToothProps::UpdatePresenter();
    _labelText = std::to_string(CalculateHealth());
    WriteLabel();
}

void FinalToothProps::Disappear() {
    BaseToothProps::Disappear();
    // The label goes at once, while the tooth itself takes a second to rise and shrink.
    if (auto* label = _textMesh.Get()) label->GetGameObject().SetActive(false);
}

void FinalToothProps::Freeze() {
    if (auto* trigger = _trigger.Get()) trigger->Disable();
}

}  // namespace Varnik
