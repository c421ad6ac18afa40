#pragma once
#include "framework/installers/Installer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Varnik {

class StorageService;
class CameraService;
class CharacterContainerService;

// Binds every game service, in the fixed order of the game's composition: each is created here,
// once, with its dependencies passed in; initialisation later follows the same order.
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
