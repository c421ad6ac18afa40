#pragma once
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/audio/AudioClip.h"

namespace Engine::Audio {

// The sounds of the data folder, by path inside it: "audio/pop.wav" is read from the file (16-bit
// PCM WAV), "audio/pop.json" holds synth parameters (or a piece of music, see Music.h) and is
// synthesised the first time it plays. Installed as
// Current<AudioClipLibrary>, so that a clip field in a data file is simply its path.
class AudioClipLibrary {
public:
    explicit AudioClipLibrary(std::string dataDir) : _dataDir(std::move(dataDir)) {}

    // Loading a path twice gives the same clip. Throws DataError naming the file.
    AudioClipPtr Load(std::string_view path);
    const std::string& DataDir() const { return _dataDir; }

private:
    std::string _dataDir;
    std::map<std::string, AudioClipPtr, std::less<>> _clips;
};

// A clip field reads its path through Current<AudioClipLibrary>; null reads as no clip.
void from_json(const nlohmann::json& j, AudioClipPtr& clip);
// Writes the clip's name (or null): enough for messages, not for reading back.
void to_json(nlohmann::json& j, const AudioClipPtr& clip);

}  // namespace Engine::Audio
