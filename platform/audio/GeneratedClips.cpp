/*
 * Computes two mono 16-bit clips sample by sample from fixed formulas, with no random input. A
 * function-local static holds each clip, so the first call pays for the synthesis and later calls
 * share the same object.
 */
#include "platform/audio/GeneratedClips.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine::Audio {

namespace {

constexpr double Pi = 3.14159265358979323846;

int16_t ToSample(double v) {
    v = std::clamp(v, -1.0, 1.0);
    return static_cast<int16_t>(std::lround(v * 32767.0));
}

std::shared_ptr<AudioClip> MakeMusic() {
    // A minor-key arpeggio: 4 bars of 8 eighth notes at 120 bpm. Each note fades in and out
    // within its own slot, so the loop point is silent and never clicks.
    const double semitones[4][4] = {{0, 3, 7, 12}, {-4, 0, 3, 8}, {-7, -3, 0, 5}, {-5, -1, 2, 7}};
    const double base = 220.0;  // A3
    const double note = 0.25;
    const int notesPerBar = 8;
    // 0.25 s at 22050 Hz is 5512.5 frames, cut to 5512, so the 32 notes last a hair under 8 s.
    const size_t noteFrames = static_cast<size_t>(note * GeneratedClips::Frequency);
    std::vector<int16_t> samples;
    samples.reserve(noteFrames * notesPerBar * 4);
    for (int bar = 0; bar < 4; ++bar) {
        for (int n = 0; n < notesPerBar; ++n) {
            // Gives steps 0 1 2 3 3 2 1 0: the top note sounds twice in a row.
            const int step = n < 4 ? n : 7 - n;  // up and back down the chord
            // Equal temperament: 12 semitones double the base to 440 Hz, and -12 would halve it.
            const double f = base * std::pow(2.0, semitones[bar][step] / 12.0);
            for (size_t i = 0; i < noteFrames; ++i) {
                const double t = static_cast<double>(i) / GeneratedClips::Frequency;
                const double attack = std::min(1.0, t / 0.01);
                const double release = std::min(1.0, (note - t) / 0.02);
                // 10 ms fade in, 20 ms fade out, and between them a decay to about 0.47 after a
                // quarter second.
                const double envelope = attack * release * std::exp(-3.0 * t);
                // The octave above is mixed in at 0.3, so the sum stays within 1.3 and, scaled by
                // 0.3 below, within 0.39 of full scale.
                const double tone = std::sin(2 * Pi * f * t) + 0.3 * std::sin(4 * Pi * f * t);
                samples.push_back(ToSample(0.3 * envelope * tone));
            }
        }
    }
    return std::make_shared<AudioClip>("MusicLoop", std::move(samples), GeneratedClips::Frequency, 1);
}

std::shared_ptr<AudioClip> MakePop() {
    const double length = 0.12;
    const size_t frames = static_cast<size_t>(length * GeneratedClips::Frequency);
    std::vector<int16_t> samples;
    samples.reserve(frames);
    double phase = 0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / GeneratedClips::Frequency;
        const double f = 500.0 + 2500.0 * (t / length);  // a quick upward sweep
        // The phase is summed step by step because the pitch moves. Taking sin(2 * Pi * f * t)
        // with this rising f would sweep up to 5500 Hz instead of 3000.
        phase += 2 * Pi * f / GeneratedClips::Frequency;
        // A 3 ms attack, then a squared fall that nears zero at the clip's end, so it does not
        // stop with a click.
        const double envelope = std::min(1.0, t / 0.003) * std::pow(1.0 - t / length, 2.0);
        samples.push_back(ToSample(0.6 * envelope * std::sin(phase)));
    }
    return std::make_shared<AudioClip>("Pop", std::move(samples), GeneratedClips::Frequency, 1);
}

}  // namespace

AudioClipPtr GeneratedClips::MusicLoop() {
    static const AudioClipPtr clip = MakeMusic();
    return clip;
}

AudioClipPtr GeneratedClips::Pop() {
    static const AudioClipPtr clip = MakePop();
    return clip;
}

void GeneratedClips::WriteAll(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    MusicLoop()->WriteWav(folder / "music_loop.wav");
    Pop()->WriteWav(folder / "pop.wav");
}

}  // namespace Engine::Audio
