/*
 * Runs scene composition as a state machine that advances one share per ComposeSome call; Compose
 * just loops over it. With two installers it takes ten calls: three for bindings, one build, three
 * for fields, then components, Awake and initialisation.
 */
#include "framework/installers/SceneComposition.h"

#include "framework/installers/Installer.h"
#include "platform/core/Current.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace Oskel {

SceneComposition::~SceneComposition() { Dispose(); }

void SceneComposition::Compose(Engine::GameObject& scene) {
    BeginCompose(scene);
    while (!ComposeSome()) {
    }
}

void SceneComposition::BeginCompose(Engine::GameObject& scene) {
    if (_step != Step::Done || _composed) throw Engine::InvalidOperationException("The scene is composed once");
    _scene = &scene;
    _installers = scene.GetComponentsInChildren<IInstaller>(true);
    _step = Step::Bindings;
    _next = 0;
}

bool SceneComposition::ComposeSome() {
    switch (_step) {
    case Step::Bindings:
    case Step::Fields:
        if (_next < _installers.size()) {
            // _next moves on before the call, so an installer that throws is not run again by a
            // later call.
            IInstaller* installer = _installers[_next++];
            if (_step == Step::Bindings)
                installer->InstallBindings(_container);
            else
                installer->InjectFields(_container);
            return false;
        }
        // This call only changes step; resetting _next lets the Fields pass start again from the
        // first installer.
        _step = _step == Step::Bindings ? Step::Build : Step::Components;
        _next = 0;
        return false;
    case Step::Build:
        _container.Build();
        _step = Step::Fields;
        return false;
    case Step::Components:
        for (IInjectable* component : _scene->GetComponentsInChildren<IInjectable>(true)) component->Inject(_container);
        _step = Step::Awake;
        return false;
    case Step::Awake:
        Engine::Current<Engine::Scene>::Ref().EndDeferAwake();
        _composed = true;
        _step = Step::Initialize;
        return false;
    case Step::Initialize:
        // Set before InitializeAll, so if that throws, another call returns true instead of
        // initialising twice.
        _step = Step::Done;
        _installers.clear();
        _container.InitializeAll();
        return true;
    case Step::Done: return true;
    }
    return true;
}

void SceneComposition::Dispose() {
    if (!_composed) return;
    // Cleared first, so a repeated Dispose does nothing.
    _composed = false;
    _container.DisposeAll();
}

}  // namespace Oskel
