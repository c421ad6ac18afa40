/*
 * Turns mixer data into a live AudioMixer: the first Mixer() call adds the groups that were read,
 * and from_json resolves a path through the asset library to that object.
 */
#include "platform/audio/AudioMixerAsset.h"

#include <nlohmann/json.hpp>

#include "platform/assets/AssetLibrary.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Current.h"

namespace Engine::Audio {

const std::shared_ptr<AudioMixer>& AudioMixerAsset::Mixer() {
    // Later calls return the same mixer, so levels set on it persist and fields holding it share
    // them.
    if (!_mixer) {
        _mixer = std::make_shared<AudioMixer>();
        for (const auto& [group, parameter] : _groups) _mixer->AddGroup(group, parameter);
    }
    return _mixer;
}

void from_json(const nlohmann::json& j, std::shared_ptr<AudioMixer>& mixer) {
    const std::string path = j.get<std::string>();
    AssetLibrary* library = Current<AssetLibrary>::Get();
    if (!library) throw DataError("mixer " + path + ": no asset library is installed");
    auto* asset = dynamic_cast<AudioMixerAsset*>(&library->Load(path));
    if (!asset) throw DataError(path + ": expected an AudioMixer asset");
    mixer = asset->Mixer();
}

// Writes null for any mixer, since an AudioMixer does not hold the path it was loaded from.
void to_json(nlohmann::json& j, const std::shared_ptr<AudioMixer>&) { j = nullptr; }

void RegisterAudioComponents(ComponentRegistry& registry) { registry.Register<AudioSource>(); }

void RegisterAudioAssets(AssetRegistry& registry) { registry.Register<AudioMixerAsset>("AudioMixer"); }

}  // namespace Engine::Audio
