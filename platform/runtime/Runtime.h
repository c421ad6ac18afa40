#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/analytics/Analytics.h"
#include "platform/async/Scheduler.h"
#include "platform/core/Current.h"
#include "platform/gui/Gui.h"
#include "platform/input/InputState.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

namespace Engine {

// One running engine: every facility, installed as the current one and wired into the frame
// loop in its order (fixed steps with physics, input and UI events, updates and routines, async
// continuations, tweens, late updates, end-of-frame destruction, render).
// Only one runtime is live at a time: it installs the facilities' Current<> instances.
class Runtime {
public:
    Runtime(IKeyValueStore& store, Analytics::IAnalyticsSink& analytics, uint32_t seed = 0);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // One frame of `realDelta` seconds.
    void Step(float realDelta) { _loop.Step(realDelta); }

    FrameLoop& Loop() { return _loop; }
    Scene& GetScene() { return *_scene; }
    Tweens::TweenManager& TweenManager() { return _tweens; }
    Async::Scheduler& Scheduler() { return _scheduler; }
    PhysicsWorld& Physics() { return *_physics; }
    InputState& Input() { return _input; }
    UI::EventSystem& Events() { return *_events; }
    UI::Screen& GetScreen() { return _screen; }
    // The backend collects the frame's immediate-mode labels here when it draws.
    Gui& GetGui() { return _gui; }
    Random& Rng() { return _random; }
    IKeyValueStore& Store() { return _store; }
    Analytics::IAnalyticsSink& AnalyticsSink() { return _analytics; }
    ComponentRegistry& Components() { return _components; }

    void SetRenderHook(std::function<void()> render) { _loop.GetHooks().render = std::move(render); }

private:
    IKeyValueStore& _store;
    Analytics::IAnalyticsSink& _analytics;
    Current<IKeyValueStore>::Scope _storeScope;
    Current<Analytics::IAnalyticsSink>::Scope _analyticsScope;

    FrameLoop _loop;
    Current<FrameLoop>::Scope _loopScope;
    Random _random;
    Current<Random>::Scope _randomScope;
    InputState _input;
    Current<InputState>::Scope _inputScope;
    UI::Screen _screen;
    Current<UI::Screen>::Scope _screenScope;
    Gui _gui;
    Current<Gui>::Scope _guiScope;
    std::unique_ptr<UI::EventSystem> _events;
    Current<UI::EventSystem>::Scope _eventsScope;
    std::unique_ptr<PhysicsWorld> _physics;
    Current<PhysicsWorld>::Scope _physicsScope;
    Tweens::TweenManager _tweens;
    Current<Tweens::TweenManager>::Scope _tweensScope;
    Async::Scheduler _scheduler;
    Current<Async::Scheduler>::Scope _schedulerScope;
    ComponentRegistry _components;
    // Declared last: the scene goes first, while physics and tweens still exist.
    std::unique_ptr<Scene> _scene;
    Current<Scene>::Scope _sceneScope;
};

// Registers the engine's own component types ("SphereCollider", "Spline", "Canvas", ...).
void RegisterPlatformComponents(ComponentRegistry& registry);

}  // namespace Engine
