#pragma once
#include <filesystem>

#include "platform/audio/AudioClip.h"

namespace Engine::Audio {

// The game ships no recorded sound: its two clips are synthesised on first use, the same samples
// on every machine.
class GeneratedClips {
public:
    static constexpr int Frequency = 44100;

    // A soft four-bar arpeggio (8 s) whose end meets its start, for looping music.
    static AudioClipPtr MusicLoop();
    // A short rising blip (0.12 s) for effects such as a pickup or a hit.
    static AudioClipPtr Pop();

    // Writes both as WAV files into `folder` (music_loop.wav, pop.wav), for listening or tools.
    static void WriteAll(const std::filesystem::path& folder);
};

}  // namespace Engine::Audio
