/*
 * Assembles the engine and connects its parts to the frame loop. The constructor installs each
 * facility as the current one right after creating it, then gives the loop callbacks that forward
 * each phase to the scene, physics, input, scheduler or tweens. The callbacks capture this, so the
 * runtime must stay at one address.
 */
#include "platform/runtime/Runtime.h"

#include "platform/audio/AudioMixerAsset.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/spline/Spline.h"
#include "platform/ui/UIComponents.h"

namespace Engine {

Runtime::Runtime(IKeyValueStore& store, Analytics::IAnalyticsSink& analytics, uint32_t seed)
    : _store(store),
      _analytics(analytics),
      _storeScope(&store),
      _analyticsScope(&analytics),
      _loopScope(&_loop),
      _random(seed),
      _randomScope(&_random),
      _inputScope(&_input),
      _screenScope(&_screen),
      _guiScope(&_gui),
      _events(std::make_unique<UI::EventSystem>(_input)),
      _eventsScope(_events.get()),
      _physics(std::make_unique<PhysicsWorld>()),
      _physicsScope(_physics.get()),
      _tweensScope(&_tweens),
      _schedulerScope(&_scheduler),
      _scene(std::make_unique<Scene>()),
      _sceneScope(_scene.get()) {
    RegisterPlatformComponents(_components);
    auto& h = _loop.GetHooks();
    h.starts = [this] { _scene->RunStarts(); };
    h.fixedUpdate = [this] { _scene->RunFixedUpdate(); };
    h.physics = [this] { _physics->Step(); };
    h.input = [this] {
        // The event system was built on this same input state, so the input's frame begins before
        // events are processed.
        _input.BeginFrame();
        _events->Process();
    };
    h.update = [this] { _scene->RunUpdate(); };
    h.async = [this] { _scheduler.Update(_loop.DeltaTime(), _loop.UnscaledDeltaTime()); };
    h.tweens = [this](float dt, float unscaled) { _tweens.Update(dt, unscaled); };
    h.lateUpdate = [this] { _scene->RunLateUpdate(); };
    h.endOfFrame = [this] { _scene->FlushDestroyed(); };
}

Runtime::~Runtime() {
    _tweens.KillAll(false);
    // Emptied here because members are still alive in the destructor body. Left to member
    // destruction, _sceneScope would go before the scene itself.
    _scene->Clear();
}

void RegisterPlatformComponents(ComponentRegistry& registry) {
    RegisterPhysicsComponents(registry);
    RegisterSplineComponents(registry);
    UI::RegisterUIComponents(registry);
    RegisterRenderComponents(registry);
    Audio::RegisterAudioComponents(registry);
}

}  // namespace Engine
