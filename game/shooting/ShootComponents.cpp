#include "game/shooting/ShootComponents.h"

#include "game/shooting/FinalToothVFX.h"
#include "game/shooting/ShatterVFX.h"
#include "game/shooting/ToothPasteBullet.h"
#include "game/shooting/ToothPasteBulletFactory.h"
#include "game/shooting/ToothPasteShootServiceConfig.h"
#include "game/shooting/ToothProps.h"

namespace Varnik {

void RegisterShootComponents(Engine::ComponentRegistry& registry) {
    registry.Register<ToothPasteBullet>();
    registry.Register<ToothProps>();
    registry.Register<FinalToothProps>();
    registry.Register<ToothPropsTrigger>();
    registry.Register<FinalToothPropsTrigger>();
    registry.Register<FinalToothVFX>();
    registry.Register<ShatterVFX>();
}

void RegisterShootAssets(Engine::AssetRegistry& registry) {
    registry.Register<ToothPasteShootServiceConfig>();
    registry.Register<ToothPasteBulletFactoryConfig>();
}

}  // namespace Varnik
