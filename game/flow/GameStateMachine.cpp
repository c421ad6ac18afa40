#include "game/flow/GameStateMachine.h"

#include "framework/statemachine/DelegateStateMachine.h"
#include "game/flow/AnalyticService.h"
#include "game/progress/LevelResultService.h"
#include "game/flow/LevelService.h"
#include "game/level/GamePause.h"
#include "game/progress/StorageService.h"
#include "game/progress/Wallet.h"
#include "game/cleaning/ToothPasteCleanSpender.h"
#include "game/shooting/ToothPasteShootService.h"
#include "game/shooting/ToothPasteVolumesCollectorService.h"
#include "game/stages/LevelStagesTransitionService.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/CharacterControllerService.h"
#include "game/toothpaste/ToothPasteCapacity.h"
#include "game/track/CharacterTriggerHandlerService.h"
#include "platform/scene/Transform.h"
#include "game/ui/WinscreenUI.h"
#include "game/upgrades/GameUpgradeValuesService.h"
#include "game/upgrades/Stats.h"
#include "game/upgrades/UpgradeScreenUI.h"
#include "platform/async/Async.h"

namespace Varnik {

void GameStateMachine::Inject(const Engine::DI::Container& c) {
    _storage = &c.Resolve<StorageService>();
    _levelService = &c.Resolve<LevelService>();
    _characterControll = &c.Resolve<CharacterControllerService>();
    _shootService = &c.Resolve<ToothPasteShootService>();
    _characterContainer = &c.Resolve<CharacterContainerService>();
    _characterTriggerService = &c.Resolve<CharacterTriggerHandlerService>();
    _stagesTransition = &c.Resolve<LevelStagesTransitionService>();
    _levelResult = &c.Resolve<LevelResultService>();
    _upgradeScreen = &c.Resolve<UpgradeScreenUI>();
    _winscreen = &c.Resolve<WinscreenUI>();
    _wallet = &c.Resolve<Wallet>();
    _gameUpgrades = &c.Resolve<GameUpgradeValuesService>();
    _analytic = &c.Resolve<AnalyticService>();
    _volumesCollector = &c.Resolve<ToothPasteVolumesCollectorService>();
    _capacity = &c.Resolve<ToothPasteCapacity>();
    _cleanSpender = &c.Resolve<ToothPasteCleanSpender>();
    _pause = &c.Resolve<GamePause>();
    _restartRequests = _pause->RestartRequested().Subscribe([this](Engine::Rx::Unit) { Restart(); });
}

void GameStateMachine::Initialize() {
    auto bind = [this](void (GameStateMachine::*state)(Transitor&, Composite&)) {
        return [this, state](Transitor& machine, Composite& composite) { (this->*state)(machine, composite); };
    };
    _stateMachine = Oskel::DelegateStateMachine<State>::Create()
                        ->Bind(State::Init, bind(&GameStateMachine::InitState))
                        ->Bind(State::LoadLevel, bind(&GameStateMachine::LoadLevelState))
                        ->Bind(State::MainMenu, bind(&GameStateMachine::MainMenuState))
                        ->Bind(State::Game, bind(&GameStateMachine::GameState))
                        ->Bind(State::Result, bind(&GameStateMachine::ResultState))
                        ->StartFrom(State::Init);
}

void GameStateMachine::Dispose() {
    if (_restartRequests) _restartRequests->Dispose();
    if (_stateMachine) _stateMachine->Dispose();
}

GameStateMachine::State GameStateMachine::CurrentState() const {
    return _stateMachine ? _stateMachine->CurrentKey() : State::Init;
}

void GameStateMachine::Restart() {
    if (CurrentState() != State::Game) return;
    // Whatever the stage was doing stops; a transition under way finds its level gone and ends.
    _pause->SetRunning(false);
    _shootService->StopShooting();
    _cleanSpender->StopSpending();
    _characterControll->StopMove();
    _wallet->AbandonRun();
    _capacity->SetValue(0.0f);
    _stateMachine->EnterTo(State::LoadLevel);
}

void GameStateMachine::InitState(Transitor& stateMachine, Composite&) {
    _storage->Load();
    // A level completed before a quit on the win screen: its reward is paid now, and the next
    // level follows.
    _levelResult->TakeReward();
    stateMachine.EnterTo(State::LoadLevel);
}

void GameStateMachine::LoadLevelState(Transitor& stateMachine, Composite&) {
    _levelService->BuildLevel();
    // Brushes collected on the previous level went with it.
    _volumesCollector->Clear();
    _gameUpgrades->Clear();
    _characterTriggerService->Resetup();
    _stagesTransition->InitStage();
    stateMachine.EnterTo(State::MainMenu);
}

void GameStateMachine::MainMenuState(Transitor& stateMachine, Composite& composite) {
    _upgradeScreen->Show(ShopStats());
    composite.Add(_characterControll->CheckForGameInput([this, &stateMachine] {
        _upgradeScreen->Hide();
        stateMachine.EnterTo(State::Game);
    }));
}

void GameStateMachine::GameState(Transitor& stateMachine, Composite& composite) {
    _wallet->BeginRun();
    _pause->SetRunning(true);
    _analytic->StartLevel();
    _characterControll->StartMove();
    // The first stage's own activity, as a transition into it would start it: the gun fires only
    // when the level opens on a shoot stage (starting it anyway would run a second clock later).
    _stagesTransition->BeginStage();
    composite.Add(_levelResult->Complete.Subscribe([this, &stateMachine](Engine::Rx::Unit) {
        // Saved before anything shows: from here on a quit cannot lose the level.
        _levelResult->RecordCompletion();
        _pause->SetRunning(false);
        _shootService->StopShooting();
        _characterControll->StopMove();
        _analytic->FinishLevel(true);
        stateMachine.EnterTo(State::Result);
    }));
}

void GameStateMachine::ResultState(Transitor& stateMachine, Composite&) {
    // Not cancellable and not in the composite: the wait always runs to its end.
    Engine::Async::Forget([](GameStateMachine* self, Transitor* machine) -> Engine::Async::Task<> {
        co_await Engine::Async::Delay(2.0f);
        self->_winscreen->Show([self, machine] {
            // Paid once, with the advance to the next level.
            self->_levelResult->TakeReward();
            machine->EnterTo(State::LoadLevel);
        });
    }(this, &stateMachine));
}

}  // namespace Varnik
