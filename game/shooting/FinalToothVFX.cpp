/*
 * Watches the final tooth's health each frame and turns the loss into cracks, then into one burst
 * once the tooth is clear. Start records the full health that later losses are measured against,
 * so it has to run before Update can show anything.
 */
#include "game/shooting/FinalToothVFX.h"

#include <algorithm>

#include "framework/camera/CameraPresenter.h"
#include "game/shooting/ToothProps.h"
#include "platform/render/Camera.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Transform.h"

namespace Varnik {

void FinalToothVFX::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _tooth, _cracks, _body, _shatter, _shakeDuration, _shakeStrength);
}

void FinalToothVFX::Start() {
    if (!_tooth) _tooth.Reset(GetComponent<FinalToothProps>());
    // Without a tooth this stays 0, which keeps Update idle and its division away from zero.
    if (_tooth) _maxHealth = _tooth->CalculateHealth();
    for (auto& crack : _cracks)
        if (crack) crack->SetActive(false);
}

int FinalToothVFX::CracksShown() const {
    int shown = 0;
    for (auto& crack : _cracks) shown += crack && crack->ActiveSelf() ? 1 : 0;
    return shown;
}

void FinalToothVFX::Update() {
    FinalToothProps* tooth = _tooth.Get();
    if (!tooth || _shattered || _maxHealth <= 0) return;
    // Tested before the cracks, so a tooth cleared in a single frame bursts without cracking
    // first.
    if (tooth->Data().IsClear()) {
        Shatter();
        return;
    }
    // With three cracks the thresholds are 1/4, 2/4 and 3/4 lost: from a health of 100 they open
    // at 75, 50 and 25. This loop does not close a crack again.
    const float lost = 1.0f - float(tooth->CalculateHealth()) / float(_maxHealth);
    const int n = int(_cracks.size());
    for (int i = 0; i < n; ++i)
        if (_cracks[size_t(i)] && lost >= float(i + 1) / float(n + 1)) _cracks[size_t(i)]->SetActive(true);
}

void FinalToothVFX::Shatter() {
    // Set first, so Update stops here from now on and the burst happens once.
    _shattered = true;
    for (auto& part : _body)
        if (part) part->SetActive(false);
    for (auto& crack : _cracks)
        if (crack) crack->SetActive(false);
    if (_shatter) {
        Engine::Transform& t = GetTransform();
        Engine::Transform* parent = t.Parent();
        // Placed beside the tooth under the same parent, not below it, so that hiding or removing
        // the tooth does not take the pieces along.
        Engine::Instantiate(*_shatter, t.Position(), t.Rotation(), parent ? &parent->GetGameObject() : nullptr);
    }
    if (Engine::Camera* camera = Engine::Camera::Main())
        if (auto* presenter = camera->GetComponentInParent<Oskel::CameraPresenter>())
            presenter->Shake(_shakeDuration, _shakeStrength);
}

}  // namespace Varnik
