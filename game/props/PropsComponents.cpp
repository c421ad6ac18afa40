/*
 * Wires the track props into the game: their components, the services that react when the tube
 * enters their volumes, the gates' bullet handler and a check on where the finish stands. The
 * services take their collaborators by reference, so whatever they name under Needs has to be
 * registered by some feature too.
 */
#include "game/props/PropsComponents.h"

#include <fmt/format.h>

#include "game/props/LevelFinalProps.h"
#include "game/props/LevelFinalPropsTrigger.h"
#include "game/level/Level.h"
#include "game/level/LevelChecks.h"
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
    // Needs follows the order of the service's constructor parameters; change the two together.
    f.Service<GateActivatorService>()
        .Needs<CharacterTriggerHandlerService, GameUpgradeValuesService, GameStatsLabelsUI>();
    f.Service<ObstacleHandlerService>()
        .Needs<CharacterTriggerHandlerService, GameUpgradeValuesService, CharacterControllerService,
               GameStatsLabelsUI>();
    f.Service<LevelFinalHandlerService>().Needs<CharacterTriggerHandlerService, LevelFinalAnimatorHandler>();
    // Needs no services: a hit only steps the number of the gate it struck.
    f.List<ShootHandlerRegistry>().Add<GateShootHandler>();
    // The finish ends the level from wherever the tube meets it: on the last stage's track, and
    // on no track before.
    f.List<LevelChecks>().Add([](Level& level, const std::vector<LevelStage*>& stages) -> std::string {
        // Calling back() requires at least one stage in the list.
        if (!ReachesOwn<LevelFinalPropsTrigger>(*stages.back()))
            return "the last " + Named(*stages.back()) + " has no finish that the tube can run through from its track";
        // With stages A, B and C, the finish must be reachable on C, and this loop then refuses it
        // on A or B.
        for (LevelStage* stage : stages) {
            if (stage == stages.back()) continue;
            // The search covers the whole level, not just this stage's children, because a finish
            // placed under one stage may still lie across the track of another.
            for (auto* finish : level.GetGameObject().GetComponentsInChildren<LevelFinalPropsTrigger>(true))
                for (auto* volume : finish->GetGameObject().GetComponents<Engine::Collider>())
                    if (stage->Track()->Reaches(*volume))
                        return fmt::format("the finish \"{}\" is met on the track of {}, before the last stage",
                                           finish->GetGameObject().Name(), Named(*stage));
        }
        return {};
    });
}

}  // namespace Varnik
