#include "game/shooting/ShootComponents.h"

#include "game/shooting/ToothPasteBullet.h"
#include "game/shooting/ToothPasteBulletFactory.h"
#include "game/shooting/ToothPasteShootServiceConfig.h"
#include "game/shooting/ToothProps.h"

namespace Varnik {

void RegisterShootComponents(Engine::ComponentRegistry& registry) {
    registry.Register<ToothPasteBullet>("ToothPasteBullet");
    registry.Register<ToothProps>("ToothProps");
    registry.Register<FinalToothProps>("FinalToothProps");
    registry.Register<ToothPropsTrigger>("ToothPropsTrigger");
    registry.Register<FinalToothPropsTrigger>("FinalToothPropsTrigger");
}

void RegisterShootAssets(Engine::AssetRegistry& registry) {
    registry.Register<ToothPasteShootServiceConfig>("ToothPasteShootServiceConfig");
    registry.Register<ToothPasteBulletFactoryConfig>("ToothPasteBulletFactoryConfig");
}

}  // namespace Varnik
