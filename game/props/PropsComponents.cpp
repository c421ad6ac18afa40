#include "game/props/PropsComponents.h"

#include "game/props/LevelFinalProps.h"
#include "game/props/LevelFinalPropsTrigger.h"
#include "game/props/GateComponents.h"
#include "game/props/GateActivatorService.h"
#include "game/props/GateShootHandler.h"
#include "game/props/LevelFinalHandlerService.h"
#include "game/props/ObstacleHandlerService.h"
#include "game/hud/GameStatsLabelsUI.h"
#include "game/shooting/LevelFinalAnimatorHandler.h"
#include "game/shooting/ToothPasteShootHandlerService.h"
#include "game/track/CharacterControllerService.h"
#include "game/upgrades/GameUpgradeValuesService.h"

namespace Varnik {

void RegisterPropsComponents(Engine::ComponentRegistry& registry) {
    registry.Register<LevelFinalProps>();
    registry.Register<LevelFinalPropsTrigger>();
}

void InstallProps(Oskel::Features& f) {
    f.Components(RegisterPropsComponents);
    f.Components(RegisterGateComponents);
    f.Service<GateActivatorService>()
        .Needs<CharacterTriggerHandlerService, GameUpgradeValuesService, GameStatsLabelsUI>();
    f.Service<ObstacleHandlerService>()
        .Needs<CharacterTriggerHandlerService, GameUpgradeValuesService, CharacterControllerService,
               GameStatsLabelsUI>();
    f.Service<LevelFinalHandlerService>().Needs<CharacterTriggerHandlerService, LevelFinalAnimatorHandler>();
    f.List<ShootHandlerRegistry>().Add<GateShootHandler>();
}

}  // namespace Varnik
