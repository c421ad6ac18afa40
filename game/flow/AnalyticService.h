#pragma once
#include "game/flow/StorageService.h"
#include "platform/di/Container.h"
#include "platform/rx/Disposable.h"

namespace Varnik {

// Reports each played level: a start event, then its duration in real seconds (pauses and lost
// focus left out) and the outcome.
class AnalyticService : public Engine::DI::IDisposableService {
public:
    // Run time on the unscaled clock; a pause or a loss of focus banks the stretch since the last resume.
    class GameTimer : public Engine::Rx::IDisposable {
    public:
        GameTimer();
        void Reset();
        float Duration() const;
        void OnFocus(bool isFocus) { OnPause(!isFocus); }
        void OnPause(bool isPause);
        void Dispose() override { _composits.Dispose(); }

    private:
        float _accumulator = 0;
        float _last = 0;
        Engine::Rx::CompositeDisposable _composits;
    };

    class LevelAnalytic : public Engine::Rx::IDisposable {
    public:
        bool IsLevelStarted = false;

        void StartLevel(int levelIndex);
        void FinishLevel(int levelIndex, bool isComplete);
        void Dispose() override { _gameTimer.Dispose(); }

    private:
        GameTimer _gameTimer;
    };

    explicit AnalyticService(StorageService& storage) : _storage(storage) {}

    void StartLevel() { _analytic.StartLevel(_storage.LevelIndex.Value()); }
    void FinishLevel(bool isComplete) { _analytic.FinishLevel(_storage.LevelIndex.Value(), isComplete); }
    void Dispose() override { _analytic.Dispose(); }

private:
    StorageService& _storage;
    LevelAnalytic _analytic;
};

}  // namespace Varnik
