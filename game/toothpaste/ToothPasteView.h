#pragma once
#include <vector>

#include "game/toothpaste/BaseToothPasteView.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace Varnik {

// A tube with a chain of bend joints and two blend shapes (0 plump, 1 flat). Filling straightens
// the joints one after another, then plumps the tube up.
class ToothPasteView : public BaseToothPasteView {
public:
    struct JointData {
        Engine::Ref<Engine::Transform> _joint;
        float _maxRotation = 0.0f;  // degrees about local z when fully rolled
    };
    float StartShootFactor() const override { return 0.5f; }
    void UpdateCapacity(float factor) override;
    Engine::Rx::DisposablePtr StartShoot(Engine::Rx::Observable<float> shootFactor) override;
    // The fill shown at a point s of the shot cycle.
    float ShootFill(float s) const;

    void Fields(Engine::FieldVisitor& v) override;
    void Awake() override;

    Engine::Ref<Engine::SkinnedMeshRenderer> _meshRenderer;
    std::vector<JointData> _joints;
    float _blendShapePart = 0.0f;
    float _bendDurationPercent = 0.0f;
    float _bendFactor = 0.0f;

private:
    void BendJoints(float bend);

    // Data files list the joints and their rolled angles side by side; Awake pairs them up.
    std::vector<Engine::Ref<Engine::Transform>> _jointTransforms;
    std::vector<float> _jointMaxRotations;
};

}  // namespace Varnik
