#pragma once
#include "framework/installers/Installer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Varnik {

class StorageService;
class CameraService;
class CharacterContainerService;

// The scene's way into the game's features: binds the scene objects the services stand on and
// declares every feature's services (GameFeatures), which the container then makes.
class Bootstrap : public Engine::Component, public Oskel::IInstaller {
public:
    Engine::Ref<StorageService> _storage;
    Engine::Ref<CharacterContainerService> _characterContainer;
    Engine::Ref<CameraService> _camera;

    void InstallBindings(Engine::DI::Container& container) override;
    void InjectFields(const Engine::DI::Container& container) override;

    void Fields(Engine::FieldVisitor& v) override;
};

}  // namespace Varnik
