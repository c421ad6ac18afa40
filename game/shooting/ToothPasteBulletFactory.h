#pragma once
#include "framework/installers/ConfigAsset.h"
#include "game/shooting/ToothPasteBullet.h"
#include "platform/scene/Fields.h"

namespace Varnik {

class ILevelProvider;

// The bullet template: an object with a ToothPasteBullet, a rigid body and a trigger volume.
class ToothPasteBulletFactoryConfig : public Oskel::ConfigAsset<ToothPasteBulletFactoryConfig> {
public:
    const Engine::PrefabPtr& Bullet() const { return _bullet; }
    void Fields(Engine::FieldVisitor& v) override {
        ENGINE_FIELDS(v, _bullet);
        v.Require("_bullet");
    }

    Engine::PrefabPtr _bullet;
};

// Bullets are copies of the template under the current level, so they go with it.
class ToothPasteBulletFactory {
public:
    ToothPasteBulletFactory(ToothPasteBulletFactoryConfig& config, ILevelProvider& levelProvider)
        : _config(config), _levelProvider(levelProvider) {}

    ToothPasteBullet& Create(const ToothPasteBullet::Data& data);

private:
    ToothPasteBulletFactoryConfig& _config;
    ILevelProvider& _levelProvider;
};

}  // namespace Varnik
