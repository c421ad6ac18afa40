#include "game/flow/Bootstrap.h"

#include "framework/input/InputService.h"
#include "game/flow/AnalyticService.h"
#include "game/flow/GameStateMachine.h"
#include "game/flow/LevelResultService.h"
#include "game/flow/LevelService.h"
#include "game/flow/LevelsStorage.h"
#include "game/flow/StorageService.h"
#include "game/flow/Wallet.h"
#include "game/track/CameraService.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/CharacterControllerService.h"
#include "game/track/CharacterTriggerHandlerService.h"
#include "game/props/LevelFinalAnimatorHandler.h"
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

void Bootstrap::Fields(Engine::FieldVisitor& v) {
    v.Field("_storage", _storage);
    v.Field("_characterContainer", _characterContainer);
    v.Field("_camera", _camera);
}


// The rows of the game's binding table, in order. Where a service needs one from a later row, that
// one is created first (as a container would): the transitor factory before the transition service,
// the level result before the finish animator, the upgrade values before what spends them.
void Bootstrap::InstallBindings(Container& c) {
    auto& input = c.BindOwned<Oskel::InputService, Oskel::IInputService>(std::make_unique<Oskel::InputService>());
    c.BindOwned<GameStateMachine>(std::make_unique<GameStateMachine>());
    auto& storage = c.Bind<StorageService>(Oskel::RequiredField(_storage, "Bootstrap", "_storage"));
    c.BindOwned<Wallet>(std::make_unique<Wallet>(storage));
    auto& levels =
        c.BindOwned<LevelService, ILevelProvider>(std::make_unique<LevelService>(storage, c.Resolve<LevelsStorage>()));
    c.BindOwned<AnalyticService>(std::make_unique<AnalyticService>(storage));
    auto& characterContainer = Oskel::RequiredField(_characterContainer, "Bootstrap", "_characterContainer");
    auto& camera = Oskel::RequiredField(_camera, "Bootstrap", "_camera");
    c.BindOwned<CharacterControllerService>(
        std::make_unique<CharacterControllerService>(characterContainer, input, camera));
    auto& triggers = c.BindOwned<CharacterTriggerHandlerService>(
        std::make_unique<CharacterTriggerHandlerService>(characterContainer));
    c.Bind<CharacterContainerService>(characterContainer);
    c.Bind<CameraService>(camera);
    auto& capacity = c.BindOwned<ToothPasteCapacity>(std::make_unique<ToothPasteCapacity>());
    auto transitors = std::make_unique<LevelTransitorFactory>(c);
    c.BindOwned<LevelStagesTransitionService>(
        std::make_unique<LevelStagesTransitionService>(triggers, *transitors, levels));
    c.BindOwned<LevelTransitorFactory>(std::move(transitors));
    c.BindOwned<ToothPastePropsTriggerHandlerService>(
        std::make_unique<ToothPastePropsTriggerHandlerService>(triggers, characterContainer, capacity));
    auto& upgrades = c.BindOwned<UpgradeValuesService>(
        std::make_unique<UpgradeValuesService>(storage, c.Resolve<UpgradesStorageConfig>()));
    c.BindOwned<GameUpgradeValuesService>(
        std::make_unique<GameUpgradeValuesService>(upgrades, c.Resolve<AdditionUpgradeValuesConverterConfig>()));
    auto& result =
        c.BindOwned<LevelResultService>(std::make_unique<LevelResultService>(c.Resolve<LevelRewardsConfig>(), storage));
    auto& finalAnimator =
        c.BindOwned<LevelFinalAnimatorHandler>(std::make_unique<LevelFinalAnimatorHandler>(result, characterContainer));
    c.BindOwned<LevelFinalHandlerService>(std::make_unique<LevelFinalHandlerService>(triggers, finalAnimator));
}

void Bootstrap::InjectFields(const Container& c) { c.Resolve<GameStateMachine>().Inject(c); }

}  // namespace Varnik
