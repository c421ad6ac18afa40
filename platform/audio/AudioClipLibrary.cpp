#include "platform/audio/AudioClipLibrary.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/audio/Music.h"
#include "platform/audio/Synth.h"
#include "platform/core/Current.h"
#include "platform/core/Exceptions.h"

namespace Engine::Audio {

AudioClipPtr AudioClipLibrary::Load(std::string_view path) {
    if (auto it = _clips.find(path); it != _clips.end()) return it->second;
    const std::filesystem::path file = std::filesystem::path(_dataDir) / path;
    AudioClipPtr clip;
    if (file.extension() == ".wav") {
        clip = AudioClip::FromFile(file);
    } else if (file.extension() == ".json") {
        std::ifstream in(file);
        if (!in) throw DataError(file.string() + ": cannot open the sound file");
        nlohmann::json j;
        try {
            in >> j;
        } catch (const nlohmann::json::exception& e) {
            throw DataError(file.string() + ": " + e.what());
        }
        if (IsMusic(j)) clip = SynthesizeMusic(file.stem().string(), ReadMusicParameters(j, file.string()));
        else clip = Synthesize(file.stem().string(), ReadSynthParameters(j, file.string()));
    } else {
        throw DataError(file.string() + ": a sound is a .wav file or a .json file of synth parameters");
    }
    _clips.emplace(std::string(path), clip);
    return clip;
}

void from_json(const nlohmann::json& j, AudioClipPtr& clip) {
    if (j.is_null()) {
        clip = nullptr;
        return;
    }
    AudioClipLibrary* library = Current<AudioClipLibrary>::Get();
    if (!library) throw DataError("sound " + j.dump() + ": no sound library is installed");
    clip = library->Load(j.get<std::string>());
}

void to_json(nlohmann::json& j, const AudioClipPtr& clip) {
    if (clip) j = clip->Name();
    else j = nullptr;
}

}  // namespace Engine::Audio
