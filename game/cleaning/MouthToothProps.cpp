/*
 * Keeps a tooth's look in step with its dirt record: Setup and Clean change the record first, then
 * redraw the material, the blend shape and the caries from it. Caries and Trigger find their
 * components on first use and keep them. The tooth's centre and width are those of its trigger.
 */
#include "game/cleaning/MouthToothProps.h"

#include "platform/scene/Fields.h"

#include "game/teeth/MouthToothCaries.h"
#include "game/cleaning/MouthToothPropsTrigger.h"
#include "platform/render/Material.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"

namespace Varnik {

// Resolved once, so that redraws need not look the property up by name.
MouthToothProps::MouthToothProps() : _dirtinessId(Engine::Material::PropertyToID("_Dirtiness")) {}

void MouthToothProps::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _reward, _toothRenderer);
    Engine::NestedValueField(
        v, "_data", _data,
        "expected {\"_maxDirtiness\": ..., \"_startDirtinessEffect\": ..., \"_maxCariesness\": ...}");
    ENGINE_FIELDS(v, _cariesPresenter, _trigger);
}

MouthToothCaries* MouthToothProps::Caries() {
    // Spots may start hidden, so the look-up includes inactive children.
    if (!_cariesPresenter) _cariesPresenter.Reset(GetComponentInChildren<MouthToothCaries>(true));
    return _cariesPresenter.Get();
}

MouthToothPropsTrigger* MouthToothProps::Trigger() {
    if (!_trigger) _trigger.Reset(GetComponentInChildren<MouthToothPropsTrigger>(true));
    return _trigger.Get();
}

Engine::Vector3 MouthToothProps::Center() { return Trigger()->Center(); }
float MouthToothProps::Radius() { return Trigger()->Radius(); }

void MouthToothProps::Setup() {
    // The record comes first, as InitPresenter reads its dirt and its caries.
    _data.Init();
    InitPresenter();
}

void MouthToothProps::Clean(float cleanValue) {
    if (!_data.IsDirty()) return;
    _data.Clean(cleanValue);
    UpdatePresenter();
}

void MouthToothProps::PreviewInEditor() {
    // Reads the full-dirt setting rather than the current state, so it does not depend on Setup;
    // the blend shape stays as it is.
    if (auto* renderer = _toothRenderer.Get())
        renderer->GetMaterial().SetFloat(_dirtinessId, _data.StartDirtinessEffect());
}

void MouthToothProps::ShowDirt() {
    auto* renderer = _toothRenderer.Get();
    if (!renderer) return;
    // The renderer's own material instance: teeth darken independently.
    renderer->GetMaterial().SetFloat(_dirtinessId, _data.DirtinessEffect());
    // Blend shape weights run from 0 to 100: a factor of 0.25 becomes 25.
    renderer->SetBlendShapeWeight(0, _data.DirtinessFactor() * 100.0f);
}

void MouthToothProps::InitPresenter() {
    ShowDirt();
    if (auto* caries = Caries()) caries->Init(_data.HasCaries());
}

void MouthToothProps::UpdatePresenter() {
    ShowDirt();
    if (auto* caries = Caries()) caries->Clean(_data.CariesnessFactor(), Center());
}

}  // namespace Varnik
