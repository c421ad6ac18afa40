#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/installers/SceneComposition.h"
#include "game/level/GameFlowState.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/PrefabLibrary.h"

namespace Engine {
class GameObject;
}

namespace Varnik::App {

// The game as one object: the engine, the data folder's prefabs and configuration assets, and the
// main scene composed from `scene.json`. The program and the headless tests both play through it.
class GameSession {
public:
    GameSession(Engine::IKeyValueStore& store, Engine::Analytics::IAnalyticsSink& analytics, const std::string& dataDir,
                uint32_t seed = 0);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Loads and composes the main scene; the game state machine starts inside. Throws DataError
    // for a bad data file.
    void Start(const std::string& scenePath = "scene.json");
    // The same start in shares, for a program that must keep answering while it starts (the
    // browser's): BeginStart reads the scene file, then each StartSome builds the scene, reads one
    // of the configuration files its installers bind, or takes one step of its composition, until
    // it returns true. The order and the result are Start's.
    void BeginStart(const std::string& scenePath = "scene.json");
    bool StartSome();
    // Before Start: data that passed the whole load check before, with this program, is trusted
    // (see Engine::CheckedDataMemo): only what the first frame shows is loaded, without trial
    // builds. Otherwise Start checks everything as usual and, when it succeeds, remembers the data
    // in `memoFile`. An empty path changes nothing.
    void UseCheckedDataMemo(const std::filesystem::path& memoFile);
    // Before Start: play these levels, in this order, instead of the data folder's list (a level
    // on trial, a test's own fixture). They have passed the load check already: PrefabLibrary
    // checks what it makes.
    void UseLevels(std::vector<Engine::PrefabPtr> levels);

    // Headless frames run at a fixed 1/60 s so a run is repeatable.
    static constexpr float FrameTime = 1.0f / 60.0f;
    void Step(float realDelta = FrameTime) {
        _runtime.Step(realDelta);
        ++_frames;
    }
    void StepFrames(long frames) {
        for (long i = 0; i < frames; ++i) Step();
    }
    void RunFor(float seconds) { StepFrames(static_cast<long>(seconds / FrameTime + 0.5f)); }
    long Frames() const { return _frames; }
    // Ends what is still on its way, as a quit does: a money label in flight pays when it is
    // ended, so the wallet (and the save) hold everything earned before the status is read.
    void Settle() { _runtime.TweenManager().KillAll(false); }
    // Levels completed since Start.
    int LevelsCompleted() const { return _levelsCompleted; }
    // Levels completed since Start and left with their reward taken (the win screen's button).
    int LevelsFinished() const { return _levelsFinished; }
    // The game flow's state as its stream last told the session (Init before Start).
    GameFlowState FlowState() const { return _flowState; }

    Engine::Runtime& GetRuntime() { return _runtime; }
    // The first of a few places in the 3D view that no UI element covers: where a tap starts the
    // run rather than pressing a button.
    Engine::Vector2 OpenField();
    Engine::DI::Container& GetContainer() { return _composition.GetContainer(); }
    template <class T>
    T& Resolve() {
        return GetContainer().Resolve<T>();
    }
    Engine::PrefabLibrary& Prefabs() { return _prefabs; }
    Engine::AssetLibrary& Assets() { return _assets; }
    Engine::GameObject* SceneRoot() const { return _sceneRoot; }

    // `{"frames":N,"state":"MainMenu","levels_completed":0,"LEVELINDEX":0,"MONEY":0,...}`
    std::string StatusJson() const;

private:
    Engine::Runtime _runtime;
    Engine::AssetRegistry _assetTypes;
    Engine::PrefabLibrary _prefabs;
    Engine::AssetLibrary _assets;
    Engine::Current<Engine::AssetLibrary>::Scope _assetsScope;
    Engine::Current<Engine::PrefabLibrary>::Scope _prefabsScope;
    Engine::Audio::AudioClipLibrary _clips;
    Engine::Current<Engine::Audio::AudioClipLibrary>::Scope _clipsScope;
    Oskel::SceneComposition _composition;
    Engine::GameObject* _sceneRoot = nullptr;
    Engine::PrefabPtr _scene;  // the scene file, from BeginStart until the scene is built
    std::string _scenePath;
    bool _composing = false, _composeBegun = false, _started = false;
    std::vector<std::string> _configs;  // the configuration files the installers bind, read a share each
    size_t _nextConfig = 0;
    Engine::Rx::DisposablePtr _completions;
    Engine::Rx::DisposablePtr _flowStates;
    std::filesystem::path _memoFile;
    std::string _dataKey;  // of the data folder, to remember once it has passed the check
    long _frames = 0;
    int _levelsCompleted = 0;
    int _levelsFinished = 0;
    GameFlowState _flowState = GameFlowState::Init;
};

}  // namespace Varnik::App
