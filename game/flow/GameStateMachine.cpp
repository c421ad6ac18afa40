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

struct GameStateMachine::States {
    static void Init(GameStateMachine& self, Transitor& machine, Composite&) {
        self.Use<StorageService>().Load();
        // A level completed before a quit on the win screen: its reward is paid now, and the next
        // level follows.
        self.Use<LevelResultService>().TakeReward();
        machine.EnterTo(State::LoadLevel);
    }

    static void LoadLevel(GameStateMachine& self, Transitor& machine, Composite&) {
        self.Use<LevelService>().BuildLevel();
        // Brushes collected on the previous level went with it.
        self.Use<ToothPasteVolumesCollectorService>().Clear();
        self.Use<GameUpgradeValuesService>().Clear();
        self.Use<CharacterTriggerHandlerService>().Resetup();
        self.Use<LevelStagesTransitionService>().InitStage();
        machine.EnterTo(State::MainMenu);
    }

    static void MainMenu(GameStateMachine& self, Transitor& machine, Composite& composite) {
        auto& screen = self.Use<UpgradeScreenUI>();
        screen.Show(ShopStats());
        composite.Add(self.Use<CharacterControllerService>().CheckForGameInput([&screen, &machine] {
            screen.Hide();
            machine.EnterTo(State::Game);
        }));
    }

    static void Game(GameStateMachine& self, Transitor& machine, Composite& composite) {
        self.Use<Wallet>().BeginRun();
        self.Use<GamePause>().SetRunning(true);
        self.Use<AnalyticService>().StartLevel();
        self.Use<CharacterControllerService>().StartMove();
        // The first stage's own activity, as a transition into it would start it: the gun fires only
        // when the level opens on a shoot stage (starting it anyway would run a second clock later).
        self.Use<LevelStagesTransitionService>().BeginStage();
        auto& result = self.Use<LevelResultService>();
        composite.Add(result.Complete.Subscribe([&self, &result, &machine](Engine::Rx::Unit) {
            // Saved before anything shows: from here on a quit cannot lose the level.
            result.RecordCompletion();
            self.Use<GamePause>().SetRunning(false);
            self.Use<ToothPasteShootService>().StopShooting();
            self.Use<CharacterControllerService>().StopMove();
            self.Use<AnalyticService>().FinishLevel(true);
            machine.EnterTo(State::Result);
        }));
    }

    static void Result(GameStateMachine& self, Transitor& machine, Composite&) {
        // Not cancellable and not in the composite: the wait always runs to its end.
        Engine::Async::Forget([](GameStateMachine* self, Transitor* machine) -> Engine::Async::Task<> {
            co_await Engine::Async::Delay(2.0f);
            self->Use<WinscreenUI>().Show([self, machine] {
                // Paid once, with the advance to the next level.
                self->Use<LevelResultService>().TakeReward();
                machine->EnterTo(State::LoadLevel);
            });
        }(&self, &machine));
    }
};

void GameStateMachine::Install(Oskel::Features& features) {
    features.Service<GameStateMachine, IGameFlowStateProvider>().Needs<Services>();
}

GameStateMachine::GameStateMachine(Services services) : _services(std::move(services)) {
    _restartRequests = Use<GamePause>().RestartRequested().Subscribe([this](Engine::Rx::Unit) { Restart(); });
}

void GameStateMachine::Initialize() {
    auto machine = Oskel::DelegateStateMachine<State>::Create();
    auto bind = [this, &machine](State key, void (*body)(GameStateMachine&, Transitor&, Composite&)) {
        // Views hear of a state as it is entered, before its body runs (and enters the next).
        machine->Bind(key, [this, key, body](Transitor& transitor, Composite& composite) {
            _state.SetValue(key);
            body(*this, transitor, composite);
        });
    };
    // Every state of the list runs the function of its name in States.
#define VARNIK_BIND_STATE(name, value) bind(State::name, &States::name);
    VARNIK_GAME_FLOW_STATES(VARNIK_BIND_STATE)
#undef VARNIK_BIND_STATE
    _stateMachine = machine->StartFrom(State::Init);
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
    Use<GamePause>().SetRunning(false);
    Use<ToothPasteShootService>().StopShooting();
    Use<ToothPasteCleanSpender>().StopSpending();
    Use<CharacterControllerService>().StopMove();
    Use<Wallet>().AbandonRun();
    Use<ToothPasteCapacity>().SetValue(0.0f);
    _stateMachine->EnterTo(State::LoadLevel);
}

}  // namespace Varnik
