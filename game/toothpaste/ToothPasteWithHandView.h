#pragma once
#include "game/toothpaste/BaseToothPasteView.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Object.h"

namespace Varnik {

// A tube held in a hand; one blend shape each squeezes the tube and closes the hand.
class ToothPasteWithHandView : public BaseToothPasteView {
public:
    float StartShootFactor() const override { return 1.0f; }
    void UpdateCapacity(float factor) override;
    Engine::Rx::DisposablePtr StartShoot(Engine::Rx::Observable<float> shootFactor) override;
    float ShootFill(float s) const;

    void Fields(Engine::FieldVisitor& v) override;

    Engine::Ref<Engine::SkinnedMeshRenderer> _paste;
    Engine::Ref<Engine::SkinnedMeshRenderer> _hand;
    float _bendDurationPercent = 0.0f;
};

}  // namespace Varnik
