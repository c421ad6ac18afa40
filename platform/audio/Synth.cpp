/*
 * Turns a handful of numbers into 16-bit mono audio. ReadSynthParameters fills and checks the
 * parameters from JSON, and Synthesize wraps them in a clip whose callback runs Render. Render
 * lays the notes end to end by calling AddNote, which mixes doubles, and converts the sum to
 * samples only at the end. One noise seed is passed by reference through the whole chain, so the
 * order in which notes are rendered affects noise sounds.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"

namespace Engine::Audio {

namespace {

constexpr double Pi = 3.14159265358979323846;

SynthParameters::Wave WaveNamed(const std::string& name, const std::string& what) {
    using W = SynthParameters::Wave;
    if (name == "sine") return W::Sine;
    if (name == "square") return W::Square;
    if (name == "triangle") return W::Triangle;
    if (name == "saw") return W::Saw;
    if (name == "noise") return W::Noise;
    throw DataError(what + ": wave must be sine, square, triangle, saw or noise, not \"" + name + "\"");
}

// sin(2 pi x) for x in [0, 1), by its odd series on a quarter turn: within 4e-6 of the library's,
// several times quicker (music renders millions of samples while the game loads), and the same
// bits on every machine.
double SineOfTurn(double x) {
    // The second half turn mirrors the first with the sign flipped, and the second quarter mirrors
    // the first, so the series only sees 0 to 0.25, where it is accurate. For x = 0.6: x becomes
    // 0.1 and the sign -1; for x = 0.4, x becomes 0.1 and the sign stays.
    double sign = 1.0;
    if (x >= 0.5) {
        x -= 0.5;
        sign = -1.0;
    }
    if (x > 0.25) x = 0.5 - x;
    const double t = 2 * Pi * x;
    const double t2 = t * t;
    return sign * t * (1.0 + t2 * (-1.0 / 6 + t2 * (1.0 / 120 + t2 * (-1.0 / 5040 + t2 * (1.0 / 362880)))));
}

double Shape(SynthParameters::Wave wave, double phase, uint32_t& noise) {
    // The phase may grow without limit, as only its fraction counts; this also keeps x inside the
    // range SineOfTurn needs.
    const double x = phase - std::floor(phase);  // 0..1 through one cycle
    switch (wave) {
    case SynthParameters::Wave::Sine: return SineOfTurn(x);
    case SynthParameters::Wave::Square: return x < 0.5 ? 0.6 : -0.6;
    // Starts at its peak: x = 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
    case SynthParameters::Wave::Triangle: return 4 * std::abs(x - 0.5) - 1;
    case SynthParameters::Wave::Saw: return 0.7 * (2 * x - 1);
    case SynthParameters::Wave::Noise:
        // A linear congruential step that relies on unsigned wrap-around. The upper 24 bits
        // divided by 2^23 give 0 up to just under 2, so the result lies in [-1, 1). The phase
        // plays no part, so noise ignores pitch.
        noise = noise * 1664525u + 1013904223u;
        return static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
    return 0;
}

}  // namespace

SynthParameters ReadSynthParameters(const nlohmann::json& j, const std::string& what) {
    if (!j.is_object()) throw DataError(what + ": expected an object of synth parameters");
    // Keys absent from the JSON keep the defaults of SynthParameters; "type" and "name" are
    // accepted but not read here.
    SynthParameters p;
    try {
        for (const auto& [key, value] : j.items()) {
            if (key == "wave")
                p.wave = WaveNamed(value.get<std::string>(), what);
            else if (key == "frequency")
                p.frequency = value.get<float>();
            else if (key == "notes")
                p.notes = value.get<std::vector<float>>();
            else if (key == "noteLength")
                p.noteLength = value.get<float>();
            else if (key == "sweep")
                p.sweep = value.get<float>();
            else if (key == "attack")
                p.attack = value.get<float>();
            else if (key == "release")
                p.release = value.get<float>();
            else if (key == "decay")
                p.decay = value.get<float>();
            else if (key == "harmonic")
                p.harmonic = value.get<float>();
            else if (key == "volume")
                p.volume = value.get<float>();
            else if (key != "type" && key != "name")
                throw DataError(what + ": unknown synth parameter \"" + key + "\"");
        }
    } catch (const nlohmann::json::exception& e) {
        // A value of the wrong JSON type surfaces here and is rethrown as DataError, so the
        // message names `what`.
        throw DataError(what + ": " + e.what());
    }
    // The limit covers the whole row: 120 notes of 0.5 s make exactly 60 s and pass, 121 make 60.5
    // s and are refused.
    if (p.notes.empty() || p.noteLength <= 0 || p.frequency <= 0 || p.noteLength * p.notes.size() > 60)
        throw DataError(what +
                        ": a synth clip needs notes, a positive frequency and a note length (at most 60 s in all)");
    return p;
}

namespace {

// Clamps first, since overlapping notes can add up past 1 and would overflow the cast. The half
// added away from zero makes the truncating cast round to nearest: 0.5 gives 16383.5, then 16384.
// The lowest result is -32767.
int16_t ToSample(double v) {
    v = std::clamp(v, -1.0, 1.0);
    return static_cast<int16_t>(v * 32767.0 + (v >= 0 ? 0.5 : -0.5));
}

}  // namespace

void AddNote(std::vector<double>& mix, size_t at, const SynthParameters& p, double semitone, size_t noteFrames,
             int frequency, uint32_t& noise, double gain) {
    // Only ever grows, and the loop below adds to what is there, so notes may overlap in one mix.
    if (mix.size() < at + noteFrames) mix.resize(at + noteFrames, 0.0);
    const double noteLength = static_cast<double>(noteFrames) / frequency;
    // Pitch and decay move by a constant factor each sample: one multiplication instead of a
    // power and an exponential per sample keeps start-up quick.
    const double sweepStep = std::pow(static_cast<double>(p.sweep), 1.0 / static_cast<double>(noteFrames));
    // After t seconds the product of these steps is exp(-decay * t), whatever the sample rate.
    const double decayStep = std::exp(-static_cast<double>(p.decay) / frequency);
    // Twelve semitones double the pitch: 440 Hz with semitone 12 starts at 880 Hz.
    double f = p.frequency * std::pow(2.0, semitone / 12.0);
    double phase = 0, decay = 1.0;
    const double perFrame = 1.0 / frequency;
    const double perAttack = p.attack > 0 ? 1.0 / p.attack : 0.0, perRelease = p.release > 0 ? 1.0 / p.release : 0.0;
    for (size_t i = 0; i < noteFrames; ++i) {
        const double t = static_cast<double>(i) * perFrame;
        // The phase is summed step by step because the pitch changes during the note; computing it
        // as f * t would bend the sweep.
        phase += f * perFrame;
        f *= sweepStep;
        // Each note starts and ends at silence, so notes and loops join without clicks.
        const double attack = p.attack > 0 ? std::min(1.0, t * perAttack) : 1.0;
        // Measured back from the note's end: with a 0.1 s note and a 0.02 s release the fall
        // begins at 0.08 s. It multiplies with the attack, so a note shorter than both ramps
        // together doesn't reach full level.
        const double release = p.release > 0 ? std::min(1.0, (noteLength - t) * perRelease) : 1.0;
        const double envelope = attack * std::max(0.0, release) * decay;
        decay *= decayStep;
        double v = Shape(p.wave, phase, noise);
        // Dividing by the summed weights keeps the mix within the wave's own range. With the noise
        // wave this second call also advances the seed again.
        if (p.harmonic > 0) v = (v + p.harmonic * Shape(p.wave, 2 * phase, noise)) / (1 + p.harmonic);
        mix[at + i] += gain * std::clamp(p.volume * envelope * v, -1.0, 1.0);
    }
}

namespace {

std::vector<int16_t> Render(const std::string& name, const SynthParameters& p, int frequency, size_t noteFrames) {
    std::vector<double> mix;
    mix.reserve(noteFrames * p.notes.size());
    // The seed runs on from note to note, so repeated notes of a noise clip don't repeat the same
    // noise.
    uint32_t noise = static_cast<uint32_t>(std::hash<std::string>{}(name));
    for (size_t n = 0; n < p.notes.size(); ++n)
        AddNote(mix, n * noteFrames, p, p.notes[n], noteFrames, frequency, noise, 1.0);
    std::vector<int16_t> samples(mix.size());
    std::transform(mix.begin(), mix.end(), samples.begin(), ToSample);
    return samples;
}

}  // namespace

AudioClipPtr Synthesize(const std::string& name, const SynthParameters& p, int frequency) {
    // At least one frame, because AddNote divides by the frame count. The clip's declared length,
    // this times the number of notes, must equal what Render returns: three notes of 0.5 s at
    // 44100 Hz make 3 * 22050 = 66150 frames. The callback captures copies, so it can run after
    // the caller's parameters are gone.
    const size_t noteFrames = std::max<size_t>(1, static_cast<size_t>(p.noteLength * frequency));
    // Made when first played: a run without sound never spends the time.
    return std::make_shared<AudioClip>(
        name, noteFrames * p.notes.size(), frequency, 1,
        [name, p, frequency, noteFrames] { return Render(name, p, frequency, noteFrames); });
}

}  // namespace Engine::Audio
