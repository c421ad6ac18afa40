#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "framework/statemachine/IStateMachine.h"
#include "game/level/GameFlowState.h"
#include "platform/di/Container.h"
#include "platform/rx/Disposable.h"

namespace Varnik {

class StorageService;
class LevelService;
class CharacterControllerService;
class LevelResultService;
class Wallet;
class AnalyticService;
class CharacterContainerService;
class CharacterTriggerHandlerService;
class LevelStagesTransitionService;
class UpgradeScreenUI;
class WinscreenUI;
class GameUpgradeValuesService;
class ToothPasteShootService;
class ToothPasteVolumesCollectorService;
class ToothPasteCapacity;
class GamePause;
class ToothPasteCleanSpender;

// The game's top-level loop: load progress once, then for every level build it, wait in the main
// menu for the first touch outside the UI, run it to completion (saved with its reward pending),
// show the result, pay and advance in one write.
class GameStateMachine : public Engine::DI::IInitializable,
                         public Engine::DI::IDisposableService,
                         public IGameFlowStateProvider {
public:
    using State = GameFlowState;

    GameStateMachine() = default;

    // Field injection: the composition root fills these after every service exists.
    void Inject(const Engine::DI::Container& container);

    void Initialize() override;
    void Dispose() override;

    // The state entered last (Init before Initialize).
    State CurrentState() const override;

    // During a run: abandons it and builds its level again, back on the main menu. The run's own
    // values start afresh (paste, stat bonuses, brushes, the money its pickups paid); the stored
    // progress stays as it was when the run began. Elsewhere it does nothing.
    void Restart();

private:
    using Transitor = Oskel::IStateMachineTransitor<State>;
    using Composite = Engine::Rx::ICollectionOfDisposables;

    void InitState(Transitor& stateMachine, Composite& composite);
    void LoadLevelState(Transitor& stateMachine, Composite& composite);
    void MainMenuState(Transitor& stateMachine, Composite& composite);
    void GameState(Transitor& stateMachine, Composite& composite);
    void ResultState(Transitor& stateMachine, Composite& composite);

    StorageService* _storage = nullptr;
    LevelService* _levelService = nullptr;
    CharacterControllerService* _characterControll = nullptr;
    ToothPasteShootService* _shootService = nullptr;
    CharacterContainerService* _characterContainer = nullptr;
    CharacterTriggerHandlerService* _characterTriggerService = nullptr;
    LevelStagesTransitionService* _stagesTransition = nullptr;
    LevelResultService* _levelResult = nullptr;
    UpgradeScreenUI* _upgradeScreen = nullptr;
    WinscreenUI* _winscreen = nullptr;
    Wallet* _wallet = nullptr;
    GameUpgradeValuesService* _gameUpgrades = nullptr;
    AnalyticService* _analytic = nullptr;
    ToothPasteVolumesCollectorService* _volumesCollector = nullptr;
    ToothPasteCapacity* _capacity = nullptr;
    GamePause* _pause = nullptr;
    Engine::Rx::DisposablePtr _restartRequests;
    ToothPasteCleanSpender* _cleanSpender = nullptr;
    std::shared_ptr<Oskel::IStateMachine<State>> _stateMachine;
};

}  // namespace Varnik
