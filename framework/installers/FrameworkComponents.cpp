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
    registry.Register<AudioService>("AudioService");
    registry.Register<ConfigAssetsInstaller>("ConfigAssetsInstaller");
    registry.Register<CameraConstantWidth>("CameraConstantWidth");
    registry.Register<CameraPresenter>("CameraPresenter");
    registry.Register<SafeAreaUI>("SafeAreaUI");
    registry.Register<FPSDisplay>("FPSDisplay");
    registry.Register<Joystick>("Joystick");
    registry.Register<JoystickView>("JoystickView");
}

}  // namespace Oskel
