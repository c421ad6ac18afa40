#include "framework/installers/SceneComposition.h"

#include "framework/installers/Installer.h"
#include "platform/core/Current.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace Oskel {

SceneComposition::~SceneComposition() { Dispose(); }

void SceneComposition::Compose(Engine::GameObject& scene) {
    auto installers = scene.GetComponentsInChildren<IInstaller>(true);
    for (IInstaller* installer : installers) installer->InstallBindings(_container);
    _container.Build();
    for (IInstaller* installer : installers) installer->InjectFields(_container);
    for (IInjectable* component : scene.GetComponentsInChildren<IInjectable>(true)) component->Inject(_container);
    Engine::Current<Engine::Scene>::Ref().EndDeferAwake();
    _composed = true;
    _container.InitializeAll();
}

void SceneComposition::Dispose() {
    if (!_composed) return;
    _composed = false;
    _container.DisposeAll();
}

}  // namespace Oskel
