#pragma once
#include "framework/installers/ConfigAsset.h"
#include "platform/core/Math.h"
#include "platform/scene/Fields.h"

namespace Varnik {

// How bullets look and fly; what they do comes from the upgrade stats.
class ToothPasteShootServiceConfig : public Oskel::ConfigAsset<ToothPasteShootServiceConfig> {
public:
    float MoveSpeed() const { return _moveSpeed; }
    // x is the bullets' uniform scale; y is kept for the designers and not read.
    const Engine::Vector2& MinMaxBulletSize() const { return _minMaxBulletSize; }
    // The splash where a bullet hits; its own settings end it.
    const Engine::PrefabPtr& ToothPasteExplosionVFX() const { return _toothPasteExplosionVFX; }

    void Fields(Engine::FieldVisitor& v) override;

    float _moveSpeed = 20.0f;
    Engine::Vector2 _minMaxBulletSize{0.3f, 0.3f};
    Engine::PrefabPtr _toothPasteExplosionVFX;
};

}  // namespace Varnik
