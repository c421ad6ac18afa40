/*
 * Turns a fill from 0 to 1 into the shape of a tube: the lower part of the range unrolls the
 * joints, the rest moves two blend shapes against each other. UpdateCapacity sets both, and
 * StartShoot feeds it from a stream of shot values that ShootFill first turns into fills. Awake
 * builds the joint list that the bending reads.
 */
#include "game/toothpaste/ToothPasteView.h"

#include "platform/scene/Fields.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include <cmath>

#include "platform/core/Math.h"

namespace Varnik {

void ToothPasteView::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _meshRenderer);
    v.Field("_joints", _jointTransforms);
    v.Field("_jointsMaxRotation", _jointMaxRotations);
    ENGINE_FIELDS(v, _blendShapePart, _bendDurationPercent, _bendFactor);
}

void ToothPasteView::Awake() {
    if (_jointTransforms.empty()) return;  // set up in code
    _joints.clear();
    // A joint with no matching angle gets 0 degrees and so stays straight; surplus angles are
    // ignored.
    for (size_t i = 0; i < _jointTransforms.size(); ++i)
        _joints.push_back({_jointTransforms[i], i < _jointMaxRotations.size() ? _jointMaxRotations[i] : 0.0f});
}

void ToothPasteView::UpdateCapacity(float factor) {
    // The fill range is cut into n parts for the joints, then m for the blend shapes.
    const int n = static_cast<int>(_joints.size());
    // The blend shapes get at least one part, so the divisions below work even without joints.
    // With 4 joints and a _blendShapePart of 0.5, m is 2, a share is 1/6 and the joints take the
    // first 4/6 of the range.
    const int m = std::max(1, static_cast<int>(std::lrint(_blendShapePart * static_cast<float>(n))));
    const float share = 1.0f / static_cast<float>(n + m);
    const float jointsRange = share * static_cast<float>(n);
    BendJoints(n > 0 ? std::clamp(factor / jointsRange, 0.0f, 1.0f) : 1.0f);
    // With those numbers a factor of 5/6 is halfway through the last 2/6, so fill is 0.5 and both
    // weights are 50.
    float fill = std::clamp(std::max(factor - jointsRange, 0.0f) / (share * static_cast<float>(m)), 0.0f, 1.0f);
    if (auto* mesh = _meshRenderer.Get()) {
        mesh->SetBlendShapeWeight(0, fill * 100.0f);
        mesh->SetBlendShapeWeight(1, (1.0f - fill) * 100.0f);
    }
}

void ToothPasteView::BendJoints(float bend) {
    const float n = static_cast<float>(_joints.size());
    for (size_t i = 0; i < _joints.size(); ++i) {
        auto* joint = _joints[i]._joint.Get();
        if (!joint) continue;
        // Each joint owns 1/n of the bend. With 4 joints and a bend of 0.625, the first two are
        // straight (1), the third is half unrolled (0.5) and the last is still rolled (0).
        float t = std::clamp(std::max(bend - static_cast<float>(i) / n, 0.0f) * n, 0.0f, 1.0f);
        auto rolled = Engine::Math::AngleAxis(_joints[i]._maxRotation, Engine::Vector3(0.0f, 0.0f, 1.0f));
        // Blending quaternions part by part shortens them, so the result is brought back to unit
        // length.
        joint->SetLocalRotation(glm::normalize(glm::lerp(rolled, Engine::Math::Identity(), t)));
    }
}

// With p and k both 0.25, the fill climbs from 0.25 to 0.5 while s goes from 0 to 0.75, then falls
// to 0.25 at s = 1, so one cycle runs into the next without a jump.
float ToothPasteView::ShootFill(float s) const {
    const float p = _bendDurationPercent, k = _bendFactor;
    // Relaxes back to 0.5 after a shot, then is squeezed down just before the next one.
    if (s <= 1.0f - p) return (0.5f - k) + std::clamp(s / (1.0f - p), 0.0f, 1.0f) * k;
    return 0.5f - std::clamp((s - (1.0f - p)) / p, 0.0f, 1.0f) * k;
}

Engine::Rx::DisposablePtr ToothPasteView::StartShoot(Engine::Rx::Observable<float> shootFactor) {
    // The subscription calls into this view, so its holder must dispose it before the view goes
    // away.
    return shootFactor.Subscribe([this](float s) { UpdateCapacity(ShootFill(s)); });
}

}  // namespace Varnik
