#pragma once
#include "framework/installers/Features.h"
#include "framework/installers/Installer.h"
#include "platform/assets/Asset.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Oskel {
class AudioService;
}

namespace Varnik {

class AudioSettingsStorage;

// Binds the scene's audio service and the player's sound switches; the game's sounds on top of
// them are declared by InstallAudio.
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

// The game's sounds and haptics, on the scene's audio service.
void InstallAudio(Oskel::Features& features);

}  // namespace Varnik
