#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"

namespace Engine::Audio {

// A piece of music written as data: instruments (synth sounds), sections in which each
// instrument plays a row of steps, and the order the sections play in. A file of it is
//
//   { "type": "music", "tempo": 120, "stepsPerBeat": 4, "sampleRate": 22050,
//     "instruments": { "bass": { "wave": "triangle", "frequency": 55, "length": 2, ... } },
//     "sections": { "verse": { "bass": ["0 . 0 . 12 . 0 .", "-4 . -4 . 8 . -4 ."] } },
//     "arrangement": ["verse", "verse"] }
//
// A row is text, one token a step: a number is a note (semitones above the instrument's
// frequency), "0,3,7" a chord, "." a rest; a list of texts is read one after the other (a bar
// each, say). An instrument's synth parameters are those of a synth clip, without notes, plus
// `length`, how many steps each note sounds, and `gain`, its share of the mix. A section lasts
// as long as its longest row; shorter rows repeat to fill it. Notes that ring past the end come
// in again at the start, so the piece loops without a seam.
struct MusicParameters {
    struct Instrument {
        SynthParameters sound;
        float length = 1.0f;  // steps
        float gain = 1.0f;
    };
    struct Step {
        std::vector<float> notes;  // empty: a rest
    };

    float tempo = 120.0f;  // beats per minute
    int stepsPerBeat = 4;
    int sampleRate = 22050;
    std::map<std::string, Instrument> instruments;
    // section -> instrument -> steps
    std::map<std::string, std::map<std::string, std::vector<Step>>> sections;
    std::vector<std::string> arrangement;

    double StepSeconds() const { return 60.0 / tempo / stepsPerBeat; }
    size_t SectionSteps(const std::string& section) const;
    // Seconds from the start of the first section to the end of the last.
    double Length() const;
};

// Whether a sound file's JSON is music rather than a single synth clip.
bool IsMusic(const nlohmann::json& j);

// Throws DataError naming `what` and the place: an unknown instrument or section, a bad token.
MusicParameters ReadMusicParameters(const nlohmann::json& j, const std::string& what);

// Made when first played, like every synthesised clip; mono, at the music's sample rate.
AudioClipPtr SynthesizeMusic(const std::string& name, const MusicParameters& music);

}  // namespace Engine::Audio
