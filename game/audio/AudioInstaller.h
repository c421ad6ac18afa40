#pragma once
#include "framework/installers/Installer.h"
#include "platform/assets/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Oskel {
class AudioService;
}

namespace Varnik {

class AudioSettingsStorage;

// Binds the scene's audio service and the player's sound switches, and the game's sounds on top
// of them. It comes after the game's installer in the scene: the sounds listen to its services.
class AudioInstaller : public Engine::Component, public Oskel::IInstaller {
public:
    Engine::Ref<Oskel::AudioService> _audioService;
    Engine::Ref<AudioSettingsStorage> _settings;

    void InstallBindings(Engine::DI::Container& container) override;

    void Fields(Engine::FieldVisitor& v) override;
};

// "AudioInstaller", "AudioSettingsStorage"; the "GameSoundsConfig" asset.
void RegisterAudioComponents(Engine::ComponentRegistry& registry);
void RegisterAudioAssets(Engine::AssetRegistry& registry);

}  // namespace Varnik
