#pragma once
#include <vector>

#include "platform/di/Container.h"

namespace Engine {
class GameObject;
}

namespace Oskel {

class IInstaller;

// Composes a scene: every installer in it binds or declares its part (hierarchy order), the
// container makes the declared services, each after those it needs, then services and scene
// components receive their fields, then Awake runs for the scene's components, then the
// initialisable services are initialised in the order they came to be. Disposal at destruction.
class SceneComposition {
public:
    SceneComposition() = default;
    ~SceneComposition();
    SceneComposition(const SceneComposition&) = delete;
    SceneComposition& operator=(const SceneComposition&) = delete;

    // `scene` must have been built with Awake deferred (Scene::BeginDeferAwake); this ends the deferral.
    void Compose(Engine::GameObject& scene);
    // The same composition in shares, for a program that must keep answering while it starts:
    // BeginCompose, then ComposeSome until it returns true. A share is one installer's bindings
    // or fields, the making of the declared services, the components' fields, the scene's Awake, or the services'
    // initialisation; the order and the result are Compose's.
    void BeginCompose(Engine::GameObject& scene);
    bool ComposeSome();
    void Dispose();

    Engine::DI::Container& GetContainer() { return _container; }

private:
    enum class Step { Bindings, Build, Fields, Components, Awake, Initialize, Done };

    Engine::DI::Container _container;
    Engine::GameObject* _scene = nullptr;
    std::vector<IInstaller*> _installers;
    Step _step = Step::Done;
    size_t _next = 0;  // the next installer of the step
    bool _composed = false;
};

}  // namespace Oskel
