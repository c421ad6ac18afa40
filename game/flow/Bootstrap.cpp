#include "game/flow/Bootstrap.h"

#include "platform/scene/Fields.h"

#include "framework/input/InputService.h"
#include "game/flow/AnalyticService.h"
#include "game/flow/GameStateMachine.h"
#include "game/level/GamePause.h"
#include "game/progress/LevelResultService.h"
#include "game/flow/LevelService.h"
#include "game/progress/LevelsStorage.h"
#include "game/progress/StorageService.h"
#include "game/progress/Wallet.h"
#include "game/track/CameraService.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/CharacterControllerService.h"
#include "game/track/CharacterTriggerHandlerService.h"
#include "game/cleaning/HeadEyesHandlerService.h"
#include "game/cleaning/MouthTeethCleanerService.h"
#include "game/cleaning/MouthTeethCleanerServiceConfig.h"
#include "game/cleaning/ToothPasteCleanSpender.h"
#include "game/props/GateActivatorService.h"
#include "game/shooting/LevelFinalAnimatorHandler.h"
#include "game/props/ObstacleHandlerService.h"
#include "game/shooting/ToothBrushHandlerService.h"
#include "game/shooting/ToothCollectorService.h"
#include "game/shooting/ToothPasteBulletFactory.h"
#include "game/shooting/ToothPasteShootHandlerService.h"
#include "game/shooting/ToothPasteShootService.h"
#include "game/shooting/ToothPasteShootServiceConfig.h"
#include "game/shooting/ToothPasteVolumesCollectorService.h"
#include "game/shooting/ToothPropsHandlerService.h"
#include "game/hud/GameStatsLabelsUI.h"
#include "game/props/LevelFinalHandlerService.h"
#include "game/stages/LevelStagesTransitionService.h"
#include "game/stages/LevelTransitorFactory.h"
#include "game/toothpaste/ToothPasteCapacity.h"
#include "game/toothpaste/ToothPastePropsTriggerHandlerService.h"
#include "game/upgrades/AdditionUpgradeValuesConverterConfig.h"
#include "game/upgrades/GameUpgradeValuesService.h"
#include "game/upgrades/UpgradeValuesService.h"
#include "game/upgrades/UpgradesStorageConfig.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/GameObject.h"

namespace Varnik {

using Engine::DI::Container;

void Bootstrap::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _storage, _characterContainer, _camera); }

// The rows of the game's binding table, in order, so that initialisation follows the table. A
// service that needs one from a later row gets it created first, as a container would; only
// services that are not initialised are created ahead of their row.
void Bootstrap::InstallBindings(Container& c) {
    auto& input = c.BindOwned<Oskel::InputService, Oskel::IInputService>(std::make_unique<Oskel::InputService>());
    c.BindOwned<GameStateMachine, IGameFlowStateProvider>(std::make_unique<GameStateMachine>());
    c.BindOwned<GamePause>(std::make_unique<GamePause>());
    auto& storage = c.Bind<StorageService>(Oskel::RequiredField(_storage, "Bootstrap", "_storage"));
    auto& wallet = c.BindOwned<Wallet>(std::make_unique<Wallet>(storage));
    auto& levels =
        c.BindOwned<LevelService, ILevelProvider>(std::make_unique<LevelService>(storage, c.Resolve<LevelsStorage>()));
    c.BindOwned<AnalyticService>(std::make_unique<AnalyticService>(storage))
        .FollowPause(c.Resolve<GamePause>().Paused());
    auto& characterContainer = Oskel::RequiredField(_characterContainer, "Bootstrap", "_characterContainer");
    auto& camera = Oskel::RequiredField(_camera, "Bootstrap", "_camera");
    auto& controller = c.BindOwned<CharacterControllerService>(
        std::make_unique<CharacterControllerService>(characterContainer, input, camera));
    auto& triggers = c.BindOwned<CharacterTriggerHandlerService>(
        std::make_unique<CharacterTriggerHandlerService>(characterContainer));
    c.Bind<CharacterContainerService>(characterContainer);
    c.Bind<CameraService>(camera);
    auto& capacity = c.BindOwned<ToothPasteCapacity>(std::make_unique<ToothPasteCapacity>());
    auto transitors = std::make_unique<LevelTransitorFactory>(c);
    auto& stages = c.BindOwned<LevelStagesTransitionService>(
        std::make_unique<LevelStagesTransitionService>(triggers, *transitors, levels));
    c.BindOwned<LevelTransitorFactory>(std::move(transitors));
    c.BindOwned<ToothPastePropsTriggerHandlerService>(
        std::make_unique<ToothPastePropsTriggerHandlerService>(triggers, characterContainer, capacity));
    auto& labels = c.Resolve<GameStatsLabelsUI>();
    auto& cleanerConfig = c.Resolve<MouthTeethCleanerServiceConfig>();
    c.BindOwned<MouthTeethCleanerService>(std::make_unique<MouthTeethCleanerService>(
        triggers, capacity, characterContainer, cleanerConfig, labels, wallet));
    // Rows 28 and 29, which the gates and saws change.
    auto& upgrades = c.BindOwned<UpgradeValuesService>(
        std::make_unique<UpgradeValuesService>(storage, c.Resolve<UpgradesStorageConfig>()));
    auto& gameUpgrades = c.BindOwned<GameUpgradeValuesService>(
        std::make_unique<GameUpgradeValuesService>(upgrades, c.Resolve<AdditionUpgradeValuesConverterConfig>()));
    c.BindOwned<GateActivatorService>(std::make_unique<GateActivatorService>(triggers, gameUpgrades, labels));
    c.BindOwned<ObstacleHandlerService>(
        std::make_unique<ObstacleHandlerService>(triggers, gameUpgrades, controller, labels));
    c.BindOwned<ToothPasteCleanSpender>(
        std::make_unique<ToothPasteCleanSpender>(capacity, characterContainer, cleanerConfig));
    // Rows 27, 30, 31 and 26, which the shoot service and its handlers use.
    auto& bullets = c.BindOwned<ToothPasteBulletFactory>(
        std::make_unique<ToothPasteBulletFactory>(c.Resolve<ToothPasteBulletFactoryConfig>(), levels));
    auto& volumes =
        c.BindOwned<ToothPasteVolumesCollectorService>(std::make_unique<ToothPasteVolumesCollectorService>(stages));
    auto& teeth = c.BindOwned<ToothCollectorService>(std::make_unique<ToothCollectorService>(wallet, labels));
    auto& shootHandlers =
        c.BindOwned<ToothPasteShootHandlerService>(std::make_unique<ToothPasteShootHandlerService>(c));
    c.BindOwned<ToothPasteShootService, IShotClock>(std::make_unique<ToothPasteShootService>(
        characterContainer, bullets, gameUpgrades, c.Resolve<ToothPasteShootServiceConfig>(), shootHandlers));
    c.BindOwned<ToothBrushHandlerService>(std::make_unique<ToothBrushHandlerService>(triggers, volumes));
    c.BindOwned<ToothPropsHandlerService>(std::make_unique<ToothPropsHandlerService>(triggers, teeth));
    // Rows 32 and 24, which the final tooth and the finish use.
    auto& result =
        c.BindOwned<LevelResultService>(std::make_unique<LevelResultService>(c.Resolve<LevelRewardsConfig>(), storage));
    auto& finalAnimator =
        c.BindOwned<LevelFinalAnimatorHandler>(std::make_unique<LevelFinalAnimatorHandler>(result, characterContainer));
    c.BindOwned<FinalToothPropsHandlerService>(
        std::make_unique<FinalToothPropsHandlerService>(triggers, finalAnimator));
    c.BindOwned<LevelFinalHandlerService>(std::make_unique<LevelFinalHandlerService>(triggers, finalAnimator));
    c.BindOwned<HeadEyesHandlerService>(std::make_unique<HeadEyesHandlerService>(triggers, characterContainer));
}

void Bootstrap::InjectFields(const Container& c) {
    c.Resolve<GameStateMachine>().Inject(c);
    // Every service is bound now: the transitors can be made, and a duplicate stage kind stops here.
    c.Resolve<LevelTransitorFactory>().Build();
}

}  // namespace Varnik
