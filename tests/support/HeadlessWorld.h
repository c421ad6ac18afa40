#pragma once
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "platform/analytics/Recorder.h"
#include "platform/input/ScriptedInput.h"
#include "platform/store/MemoryKeyValueStore.h"

namespace Varnik::Testing {

// The real game, headless: the data folder's scene composed by the real composition root, on an
// in-memory store (or one given), with an analytics recorder and scripted input.
class HeadlessWorld {
public:
    explicit HeadlessWorld(Engine::IKeyValueStore* store = nullptr,
                           const std::string& dataDir = VARNIK_SOURCE_DIR "/data")
        : _store(store ? store : &_memory),
          _session(*_store, analytics, dataDir, 1),
          input(_session.GetRuntime().Input()) {}

    void Start() { _session.Start(); }
    void Step(long frames = 1) { _session.StepFrames(frames); }
    void RunFor(float seconds) { _session.RunFor(seconds); }

    template <class T>
    T& Resolve() {
        return _session.Resolve<T>();
    }
    App::GameSession& Session() { return _session; }
    Engine::IKeyValueStore& Store() { return *_store; }

    Engine::Analytics::Recorder analytics;

private:
    Engine::MemoryKeyValueStore _memory;
    Engine::IKeyValueStore* _store;
    App::GameSession _session;

public:
    Engine::ScriptedInput input;
};

}  // namespace Varnik::Testing
