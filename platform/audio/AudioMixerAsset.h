#pragma once
#include <map>
#include "platform/scene/Fields.h"
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/Asset.h"
#include "platform/audio/AudioMixer.h"

namespace Engine::Audio {

// A mixer as a data file: { "type": "AudioMixer", "_groups": { "Music": "MusicVolume", ... } },
// each group with the exposed parameter (in dB, starting at 0) that sets its volume.
class AudioMixerAsset final : public Asset {
public:
    void Fields(FieldVisitor& v) override { ENGINE_FIELDS(v, _groups); }

    // Built on first use from the groups read.
    const std::shared_ptr<AudioMixer>& Mixer();

private:
    std::map<std::string, std::string> _groups;
    std::shared_ptr<AudioMixer> _mixer;
};

// A mixer field is the path of its asset, loaded through Current<AssetLibrary>.
void from_json(const nlohmann::json& j, std::shared_ptr<AudioMixer>& mixer);
void to_json(nlohmann::json& j, const std::shared_ptr<AudioMixer>& mixer);

// "AudioSource" as a component type, "AudioMixer" as an asset type.
void RegisterAudioComponents(ComponentRegistry& registry);
void RegisterAudioAssets(AssetRegistry& registry);

}  // namespace Engine::Audio
