/*
 * Turns a path inside the data folder into a clip and keeps the clip, so later requests for the
 * same path share one object. A .wav goes to the clip's own reader; a .json is parsed and handed
 * to the music or the synth reader, depending on its type. Clip fields in JSON reach the same
 * lookup through the installed library, which has to be in place before such data is read.
 */
#include "platform/audio/AudioClipLibrary.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/audio/Music.h"
#include "platform/audio/Synth.h"
#include "platform/core/Current.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Excerpt.h"
#include "platform/scene/JsonFields.h"

namespace Engine::Audio {

AudioClipPtr AudioClipLibrary::Load(std::string_view path) {
    if (auto it = _clips.find(path); it != _clips.end()) return it->second;
    const std::filesystem::path file = std::filesystem::path(_dataDir) / path;
    AudioClipPtr clip;
    if (file.extension() == ".wav") {
        clip = AudioClip::FromFile(file);
    } else if (file.extension() == ".json") {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw DataError(file.string() + ": cannot open the sound file");
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        const nlohmann::json j = ParseJsonText(text, std::string(path));
        if (IsMusic(j))
            clip = SynthesizeMusic(file.stem().string(), ReadMusicParameters(j, file.string()));
        else
            clip = Synthesize(file.stem().string(), ReadSynthParameters(j, file.string()));
    } else {
        throw DataError(file.string() + ": a sound is a .wav file or a .json file of synth parameters");
    }
    // Reached only when nothing above threw, so a failed load is not remembered and the next
    // request tries again. The key is the path text as given: two spellings of one file make two
    // clips.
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
    // The file that names the sound, and the place in it, go in front of what fails here: a site
    // without a file throws NestedDataError.
    const std::string path = NormaliseDataPath(j.get_ref<const std::string&>(), DataSite{});
    try {
        clip = library->Load(path);
    } catch (const NestedDataError&) {
        // Passed on as it is, so that its message is not wrapped a second time.
        throw;
    } catch (const DataError& e) {
        // The loader names the sound file by its full path; the data names it as written.
        std::string reason = e.what();
        // Built the way Load builds its file name, so the prefix matches: with the folder "data",
        // "data/audio/pop.json: " is cut from the front of the reason.
        const std::string full = (std::filesystem::path(library->DataDir()) / path).string() + ": ";
        if (reason.rfind(full, 0) == 0) reason.erase(0, full.size());
        throw NestedDataError("", "sound \"" + Excerpt(path, 60) + "\": " + Excerpt(reason, 160));
    }
}

void to_json(nlohmann::json& j, const AudioClipPtr& clip) {
    if (clip)
        j = clip->Name();
    else
        j = nullptr;
}

}  // namespace Engine::Audio
