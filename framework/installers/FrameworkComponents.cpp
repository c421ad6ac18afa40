/*
 * Registers the framework's component classes, one call per class, with the registry it is given;
 * a new component needs its own line here to be included.
 */
#include "framework/installers/FrameworkComponents.h"

#include "framework/audio/AudioService.h"
#include "framework/camera/CameraConstantWidth.h"
#include "framework/camera/CameraPresenter.h"
#include "framework/installers/ConfigAssetsInstaller.h"
#include "framework/ui/FPSDisplay.h"
#include "framework/ui/Joystick.h"
#include "framework/ui/JoystickView.h"
#include "framework/ui/SafeAreaUI.h"

namespace Oskel {

void RegisterFrameworkComponents(Engine::ComponentRegistry& registry) {
    registry.Register<AudioService>();
    // An installer is a scene component too: once it is in the scene, SceneComposition finds it
    // through its IInstaller interface.
    registry.Register<ConfigAssetsInstaller>();
    registry.Register<CameraConstantWidth>();
    registry.Register<CameraPresenter>();
    registry.Register<SafeAreaUI>();
    registry.Register<FPSDisplay>();
    registry.Register<Joystick>();
    registry.Register<JoystickView>();
}

}  // namespace Oskel
