#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "framework/installers/Features.h"
#include "framework/statemachine/IStateMachine.h"
#include "game/level/GameFlowState.h"
#include "platform/di/Container.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/ReactiveProperty.h"

namespace Varnik {

class StorageService;
class LevelService;
class CharacterControllerService;
class LevelResultService;
class Wallet;
class AnalyticService;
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

    // What the flow drives, made before it.
    using Services =
        Engine::DI::Uses<StorageService, LevelService, CharacterControllerService, ToothPasteShootService,
                         CharacterTriggerHandlerService, LevelStagesTransitionService, LevelResultService,
                         UpgradeScreenUI, WinscreenUI, Wallet, GameUpgradeValuesService, AnalyticService,
                         ToothPasteVolumesCollectorService, ToothPasteCapacity, ToothPasteCleanSpender, GamePause>;

    explicit GameStateMachine(Services services);
    // Declares the machine, bound as itself and as IGameFlowStateProvider.
    static void Install(Oskel::Features& features);

    void Initialize() override;
    void Dispose() override;

    // The state entered last (Init before Initialize).
    State CurrentState() const override;
    Engine::Rx::IReadOnlyReactiveProperty<State>& StateStream() override { return _state; }

    // During a run: abandons it and builds its level again, back on the main menu. The run's own
    // values start afresh (paste, stat bonuses, brushes, the money its pickups paid); the stored
    // progress stays as it was when the run began. Elsewhere it does nothing.
    void Restart();

private:
    using Transitor = Oskel::IStateMachineTransitor<State>;
    using Composite = Engine::Rx::ICollectionOfDisposables;

    // The states, each a function of the state's name run on entry (GameFlowState lists them).
    struct States;

    template <class T>
    T& Use() const {
        return _services.Get<T>();
    }

    Services _services;
    Engine::Rx::ReactiveProperty<State> _state{State::Init};
    Engine::Rx::DisposablePtr _restartRequests;
    std::shared_ptr<Oskel::IStateMachine<State>> _stateMachine;
};

}  // namespace Varnik
