/*
 * Builds the engine, the libraries and the main scene in a fixed order, and keeps the counters
 * that describe the play. Start is a loop over StartSome, so a start in one go and a start in
 * shares run the same steps. Once composition is done, two subscriptions feed the completed and
 * finished counts and the flow state, which StatusJson and the input drivers read. The destructor
 * takes things down in an order that matters as much as the one that built them.
 */
#include "app/GameSession.h"

#include <nlohmann/json.hpp>

#include "framework/installers/ConfigAssetsInstaller.h"
#include "framework/installers/FrameworkComponents.h"
#include "game/flow/GameStateMachine.h"
#include "game/flow/GameTypes.h"
#include "game/progress/LevelResultService.h"
#include "game/progress/LevelsStorage.h"
#include "game/progress/StorageService.h"
#include "game/upgrades/Stats.h"
#include "platform/core/Excerpt.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/CheckedDataMemo.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "platform/scene/Instantiate.h"

namespace Varnik::App {

namespace {
// Hands back the registry it was given, so the types can be registered inside the member
// initialiser, before the prefab library receives it.
Engine::ComponentRegistry& WithGameTypes(Engine::ComponentRegistry& registry) {
    Oskel::RegisterFrameworkComponents(registry);
    RegisterGameComponents(registry);
    return registry;
}
}  // namespace

// Members are initialised in the order of their declaration, so the runtime must stay declared
// before the prefabs and the asset types before the assets. The comma expression fills _assetTypes
// first and then passes it on.
GameSession::GameSession(Engine::IKeyValueStore& store, Engine::Analytics::IAnalyticsSink& analytics,
                         const std::string& dataDir, uint32_t seed)
    : _runtime(store, analytics, seed),
      _prefabs(dataDir, WithGameTypes(_runtime.Components())),
      _assets(dataDir, (RegisterGameAssets(_assetTypes), _assetTypes), &_prefabs),
      _assetsScope(&_assets),
      _prefabsScope(&_prefabs),
      _clips(dataDir),
      _clipsScope(&_clips) {}

GameSession::~GameSession() {
    // Both callbacks capture this session, so they go first; they are null when the start never
    // got as far as subscribing.
    if (_completions) _completions->Dispose();
    if (_flowStates) _flowStates->Dispose();
    // Services end their subscriptions first; then the scene goes while the services it may still
    // reach in OnDestroy exist; the services themselves are freed last.
    _composition.Dispose();
    // Tweens end while the scene's objects still exist, since ending one can still run game code.
    _runtime.TweenManager().KillAll(false);
    _runtime.GetScene().Clear();
}

void GameSession::Start(const std::string& scenePath) {
    BeginStart(scenePath);
    while (!StartSome()) {
    }
}

void GameSession::BeginStart(const std::string& scenePath) {
    _scenePath = scenePath;
    _scene = _prefabs.Load(scenePath);
}

// One share per call. With three configuration files, the first call builds the scene, the next
// three load one file each, and composition steps begin with the fifth. The call that takes the
// last composition step also subscribes and returns true.
bool GameSession::StartSome() {
    auto& graph = _runtime.GetScene();
    // Whatever a component or the composition root throws here (a missing service, a field left
    // unset) comes from the scene file: the line names it.
    try {
        if (_scene) {
            // Emptying the member is what sends the next call past this branch.
            const Engine::PrefabPtr scene = std::move(_scene);
            // On success the deferral is still open when this call returns; only a throw closes it
            // here.
            graph.BeginDeferAwake();
            try {
                _sceneRoot = Engine::Instantiate(*scene, nullptr);
            } catch (...) {
                graph.EndDeferAwake();
                throw;
            }
            // The configuration the installers bind is read a file a share before they bind it
            // (a file loads once: they find it loaded).
            for (auto* installer : _sceneRoot->GetComponentsInChildren<Oskel::ConfigAssetsInstaller>(true))
                _configs.insert(_configs.end(), installer->_scriptables.begin(), installer->_scriptables.end());
            _composing = true;
            return false;
        }
        // A call after the end changes nothing, so the counters are never subscribed twice.
        if (_started) return true;
        if (!_composing) throw Engine::InvalidOperationException("The session starts after BeginStart");
        if (_nextConfig < _configs.size()) {
            _assets.Load(_configs[_nextConfig++]);
            return false;
        }
        if (!_composeBegun) {
            _composition.BeginCompose(*_sceneRoot);
            _composeBegun = true;
        }
        if (!_composition.ComposeSome()) return false;
        _composing = false;
    } catch (const Engine::DataError&) {
        // Passed on unchanged, or the handler below would wrap it a second time.
        throw;
    } catch (const std::exception& e) {
        throw Engine::DataError(Engine::MessageLine(_scenePath + ": " + e.what()));
    }
    _completions = Resolve<LevelResultService>().Complete.Subscribe([this](Engine::Rx::Unit) { ++_levelsCompleted; });
    _flowStates = Resolve<IGameFlowStateProvider>().StateStream().Subscribe([this](const GameFlowState& state) {
        // Counts on leaving Result, so a repeated Result adds nothing, while Result followed by
        // MainMenu adds one.
        if (_flowState == GameFlowState::Result && state != GameFlowState::Result) ++_levelsFinished;
        _flowState = state;
    });
    // Reached only when every step above succeeded. The key is empty when no memo is in use or the
    // data was already known.
    if (!_dataKey.empty()) Engine::CheckedDataMemo(_memoFile).Remember(_dataKey);
    _started = true;
    return true;
}

void GameSession::UseCheckedDataMemo(const std::filesystem::path& memoFile) {
    _memoFile = memoFile;
    _dataKey.clear();
    if (memoFile.empty()) return;
    std::string key = Engine::CheckedDataMemo::FolderKey(_prefabs.DataDir());
    if (Engine::CheckedDataMemo(memoFile).Knows(key))
        _prefabs.TrustChecked(true);
    else
        _dataKey = std::move(key);
}

void GameSession::UseLevels(std::vector<Engine::PrefabPtr> levels) {
    // The installer takes the list by its file, and a file loads once: the list it gets is this one.
    auto& storage = dynamic_cast<LevelsStorage&>(_assets.Load("config/levels_storage.json"));
    // Changes the loaded list in place, so it has to happen before the installer's values are
    // used.
    storage._levels.clear();
    for (auto& level : levels) storage._levels.emplace_back(std::move(level));
}

std::string GameSession::StatusJson() const {
    nlohmann::ordered_json status;
    status["frames"] = _frames;
    auto& container = const_cast<GameSession*>(this)->_composition.GetContainer();
    // Before the state machine is bound the state reads "none", and without a StorageService the
    // wallet and stat keys are left out altogether.
    status["state"] = container.Has<GameStateMachine>() ? ToString(_flowState) : "none";
    status["levels_completed"] = _levelsCompleted;
    if (auto* storage = container.TryResolve<StorageService>()) {
        status["LEVELINDEX"] = storage->LevelIndex.Value();
        status["MONEY"] = storage->Money.Value();
        for (const StatRow& stat : Stats()) {
            // The row holds a pointer to member, which picks that stat's property out of the
            // storage.
            const Oskel::StoragePropertyCount& level = storage->*stat.level;
            status[storage->KeyOf(level)] = level.Value();
        }
    }
    return status.dump();
}

// Tries heights on the vertical centre line, starting just past the middle: on a 720x1280 screen
// the first point is (360, 704). When all five are covered it returns the exact centre untested,
// so a caller gets a point but not a guarantee that it is open.
Engine::Vector2 GameSession::OpenField() {
    auto& events = _runtime.Events();
    const auto& screen = _runtime.GetScreen();
    for (float y : {0.55f, 0.45f, 0.65f, 0.35f, 0.75f}) {
        Engine::Vector2 p(screen.Width() * 0.5f, screen.Height() * y);
        if (!events.IsPointerOverGameObject(p)) return p;
    }
    return {screen.Width() * 0.5f, screen.Height() * 0.5f};
}

}  // namespace Varnik::App
