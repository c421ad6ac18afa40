#pragma once
#include "game/progress/StorageService.h"
#include "platform/di/Container.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/ReactiveProperty.h"

namespace Varnik {

// Reports each played level: a start event, then its duration in real seconds (pauses and lost
// focus left out) and the outcome.
class AnalyticService : public Engine::DI::IDisposableService {
public:
    // Run time on the unscaled clock. The clock stops while the game is paused or unfocused, and
    // runs again only once both are over: a window that is minimised sends both, in either order,
    // and the stretch between them must be left out once, not twice.
    class GameTimer : public Engine::Rx::IDisposable {
    public:
        GameTimer();
        void Reset();
        float Duration() const;
        void OnFocus(bool isFocus);
        void OnPause(bool isPause);
        // The player's own pause of a run (the pause panel) stops the clock the same way.
        void OnGamePause(bool isPause) { Change(_gamePaused, isPause); }
        void Dispose() override { _composits.Dispose(); }

    private:
        bool Running() const { return !_paused && !_unfocused && !_gamePaused; }
        // Banks the stretch since the last resume when the clock stops, restarts it when it runs again.
        void Change(bool& reason, bool value);

        float _accumulator = 0;
        float _last = 0;
        bool _paused = false;
        bool _unfocused = false;
        bool _gamePaused = false;
        Engine::Rx::CompositeDisposable _composits;
    };

    class LevelAnalytic : public Engine::Rx::IDisposable {
    public:
        bool IsLevelStarted = false;

        void StartLevel(int levelIndex);
        void FinishLevel(int levelIndex, bool isComplete);
        void Dispose() override { _gameTimer.Dispose(); }
        GameTimer& Timer() { return _gameTimer; }

    private:
        GameTimer _gameTimer;
    };

    explicit AnalyticService(StorageService& storage) : _storage(storage) {}

    void StartLevel() { _analytic.StartLevel(_storage.LevelIndex.Value()); }
    void FinishLevel(bool isComplete) { _analytic.FinishLevel(_storage.LevelIndex.Value(), isComplete); }
    void Dispose() override {
        if (_pauses) _pauses->Dispose();
        _analytic.Dispose();
    }
    // Leaves the run's pauses out of its duration.
    void FollowPause(Engine::Rx::IReadOnlyReactiveProperty<bool>& paused) {
        _pauses = paused.Subscribe([this](const bool& isPaused) { _analytic.Timer().OnGamePause(isPaused); });
    }

private:
    Engine::Rx::DisposablePtr _pauses;
    StorageService& _storage;
    LevelAnalytic _analytic;
};

}  // namespace Varnik
