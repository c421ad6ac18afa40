#pragma once
#include "platform/di/Container.h"

namespace Engine {
class GameObject;
}

namespace Oskel {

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
    void Dispose();

    Engine::DI::Container& GetContainer() { return _container; }

private:
    Engine::DI::Container _container;
    bool _composed = false;
};

}  // namespace Oskel
