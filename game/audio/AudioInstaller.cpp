#include "game/audio/AudioInstaller.h"
#include "platform/scene/Fields.h"

#include "framework/audio/AudioService.h"
#include "game/audio/AudioSettingsStorage.h"
#include "game/audio/GameHapticsService.h"
#include "game/audio/GameSoundsConfig.h"
#include "game/audio/GameSoundsService.h"
#include "platform/assets/Asset.h"

namespace Varnik {

void AudioInstaller::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _audioService, _settings); }

void AudioInstaller::InstallBindings(Engine::DI::Container& c) {
    auto& audio = c.Bind<Oskel::AudioService, Oskel::IAudioService>(
        Oskel::RequiredField(_audioService, "AudioInstaller", "_audioService"));
    auto& settings = c.Bind<AudioSettingsStorage>(Oskel::RequiredField(_settings, "AudioInstaller", "_settings"));
    auto& sounds = c.BindOwned<GameSoundsService>(
        std::make_unique<GameSoundsService>(audio, settings, c.Resolve<GameSoundsConfig>(), c));
    c.BindOwned<GameHapticsService>(std::make_unique<GameHapticsService>(settings, sounds));
}

void RegisterAudioComponents(Engine::ComponentRegistry& registry) {
    registry.Register<AudioInstaller>();
    registry.Register<AudioSettingsStorage>();
}

void RegisterAudioAssets(Engine::AssetRegistry& registry) { registry.Register<GameSoundsConfig>(); }

}  // namespace Varnik
