/*
 * Wires up the shooting half of the game: bullets, teeth, toothbrushes, the handlers that bullet
 * hits are passed to, and the ways a level can end at the final tooth. Hits by bullets and contact
 * with the tube arrive through separate services, but both lead to the same collectors. It also
 * adds a level check that compares the brushes of a shoot stage with the paste strips of the stage
 * after it.
 */
#include "game/shooting/ShootComponents.h"

#include <fmt/format.h>

#include "game/shooting/FinalToothVFX.h"
#include "game/shooting/ShatterVFX.h"
#include "game/shooting/ToothPasteBullet.h"
#include "game/shooting/ToothPasteBulletFactory.h"
#include "game/shooting/ToothPasteShootServiceConfig.h"
#include "game/shooting/ToothProps.h"
#include "game/shooting/ToothBrushComponents.h"
#include "game/hud/GameStatsLabelsUI.h"
#include "game/level/ILevelProvider.h"
#include "game/level/LevelChecks.h"
#include "game/shooting/ToothBrushProps.h"
#include "game/toothpaste/ToothPasteProps.h"
#include "game/progress/LevelResultService.h"
#include "game/progress/Wallet.h"
#include "game/shooting/LevelFinalAnimatorHandler.h"
#include "game/shooting/ToothBrushHandlerService.h"
#include "game/shooting/ToothBrushShootHandler.h"
#include "game/shooting/ToothCollectorService.h"
#include "game/shooting/ToothPasteShootHandlerService.h"
#include "game/shooting/ToothPasteShootService.h"
#include "game/shooting/ToothPasteVolumesCollectorService.h"
#include "game/shooting/ToothPropsHandlerService.h"
#include "game/shooting/ToothShootHandlers.h"
#include "game/level/IStageCursor.h"
#include "game/track/CharacterContainerService.h"
#include "game/upgrades/GameUpgradeValuesService.h"

namespace Varnik {

// A component class added to this feature has to be registered here as well; the toothbrush ones
// have their own function, which InstallShooting passes on separately.
void RegisterShootComponents(Engine::ComponentRegistry& registry) {
    registry.Register<ToothPasteBullet>();
    registry.Register<ToothProps>();
    registry.Register<FinalToothProps>();
    registry.Register<ToothPropsTrigger>();
    registry.Register<FinalToothPropsTrigger>();
    registry.Register<FinalToothVFX>();
    registry.Register<ShatterVFX>();
}

// These two configs are named under Needs by the shoot service and the bullet factory below.
void RegisterShootAssets(Engine::AssetRegistry& registry) {
    registry.Register<ToothPasteShootServiceConfig>();
    registry.Register<ToothPasteBulletFactoryConfig>();
}

void InstallShooting(Oskel::Features& f) {
    f.Components(RegisterShootComponents);
    f.Components(RegisterToothBrushComponents);
    f.Assets(RegisterShootAssets);
    f.Service<ToothPasteBulletFactory>().Needs<ToothPasteBulletFactoryConfig, ILevelProvider>();
    f.Service<ToothPasteVolumesCollectorService>().Needs<IStageCursor>();
    // Asked for by both tooth shoot handlers and by the service for the tube touching a tooth, so
    // shot and touched teeth are collected by the same rules.
    f.Service<ToothCollectorService>().Needs<Wallet, GameStatsLabelsUI>();
    // Other features add their handlers to the same list; the service reads it when it is made.
    auto& handlers = f.List<ShootHandlerRegistry>();
    // The types after the handler are what it needs itself; a handler without needs, such as the
    // gates' one, names only its class.
    handlers.Add<ToothShootHandler, ToothCollectorService>();
    handlers.Add<FinalToothShootHandler, ToothCollectorService>();
    handlers.Add<ToothBrushShootHandler, ToothPasteVolumesCollectorService>();
    // Built by hand because it takes the handler list, which is not a service, along with the
    // container. The list is captured by reference, so it has to outlive this function and still
    // exist when the service is made. Copying it here would lose handlers added by features
    // installed later.
    f.Service<ToothPasteShootHandlerService>().Make<Engine::DI::Container>([&handlers](const Engine::DI::Container& c) {
        return std::make_unique<ToothPasteShootHandlerService>(c, handlers);
    });
    // Also offered as IShotClock, so that code interested in that interface need not depend on the
    // whole service.
    f.Service<ToothPasteShootService, IShotClock>()
        .Needs<CharacterContainerService, ToothPasteBulletFactory, GameUpgradeValuesService,
               ToothPasteShootServiceConfig, ToothPasteShootHandlerService>();
    // Shares the volumes collector with the brush shoot handler above, so both ways of meeting a
    // brush end in one place.
    f.Service<ToothBrushHandlerService>().Needs<CharacterTriggerHandlerService, ToothPasteVolumesCollectorService>();
    f.Service<ToothPropsHandlerService>().Needs<CharacterTriggerHandlerService, ToothCollectorService>();
    // The finish line's service in the props feature needs this one too, so that feature relies on
    // this registration.
    f.Service<LevelFinalAnimatorHandler>().Needs<LevelResultService, CharacterContainerService>();
    f.Service<FinalToothPropsHandlerService>().Needs<CharacterTriggerHandlerService, LevelFinalAnimatorHandler>();
    // Toothbrushes filled in a shoot stage are poured out as strips of the next stage: it needs
    // at least one strip per brush.
    f.List<LevelChecks>().Add([](Level&, const std::vector<LevelStage*>& stages) -> std::string {
        for (size_t i = 0; i < stages.size(); ++i) {
            // Brushes are counted on shoot stages only; on other stages they are not checked.
            if (!IsShooting(stages[i]->Type())) continue;
            size_t brushes = stages[i]->GetGameObject().GetComponentsInChildren<ToothBrushProps>(true).size();
            if (brushes == 0) continue;
            // The last stage has no successor and counts as 0 strips, so even one brush there is
            // refused. The bound is tested first, which keeps the index inside the list.
            size_t strips = i + 1 < stages.size()
                                ? stages[i + 1]->GetGameObject().GetComponentsInChildren<ToothPasteProps>(true).size()
                                : 0;
            // Three brushes before two strips are refused; two before two, or two before five,
            // pass. The first stage that breaks the rule is the one reported.
            if (strips < brushes)
                return fmt::format(
                    "stage {} has {} toothbrushes but the stage after it has {} paste strips to pour them into",
                    stages[i]->GetGameObject().Name(), brushes, strips);
        }
        return {};
    });
}

}  // namespace Varnik
