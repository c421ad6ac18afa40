#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/audio/AudioClip.h"

namespace Engine::Audio {

// A sound described by numbers instead of samples, so a designer tunes an effect in a data file:
// a row of notes (semitones above `frequency`), each a tone that sweeps from its pitch to
// pitch x `sweep` while an attack / decay / release envelope shapes it.
struct SynthParameters {
    enum class Wave { Sine, Square, Triangle, Saw, Noise };

    Wave wave = Wave::Sine;
    float frequency = 440.0f;        // Hz of semitone 0
    std::vector<float> notes{0.0f};  // semitones, one after the other
    float noteLength = 0.1f;         // seconds each
    float sweep = 1.0f;              // pitch factor reached by the end of each note
    float attack = 0.005f;           // seconds
    float release = 0.02f;           // seconds
    float decay = 0.0f;              // exponential fall per second
    float harmonic = 0.0f;           // share of the octave above
    float volume = 0.5f;             // peak, 0..1
};

// Throws DataError for unknown keys or a bad wave name, naming `what`.
SynthParameters ReadSynthParameters(const nlohmann::json& j, const std::string& what);

// Adds one note of `p`'s sound, `semitone` above its frequency and `noteFrames` long, into `mix`
// from frame `at` (growing it as needed), times `gain`. `noise` is the noise wave's running seed.
void AddNote(std::vector<double>& mix, size_t at, const SynthParameters& p, double semitone, size_t noteFrames,
             int frequency, uint32_t& noise, double gain);

// The same samples for the same parameters on every machine (noise is seeded by the name).
AudioClipPtr Synthesize(const std::string& name, const SynthParameters& parameters, int frequency = 44100);

}  // namespace Engine::Audio
