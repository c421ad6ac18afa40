#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;

namespace Engine::Audio {

// Plays through SDL2_mixer at 44.1 kHz stereo, one mixer channel per voice, panned by SDL_mixer's
// panning effect. When no sound device can be opened
// (a server, a container) it falls back to SDL's `dummy` driver, so the game runs on silently;
// when no card or sound server is to be seen it starts there, so nothing is printed either.
class SdlAudioDevice final : public IAudioDevice {
public:
    // Opens the audio subsystem and the mixer; throws std::runtime_error when even the dummy
    // driver fails. `driver` forces one SDL audio driver ("disk" writes the mix to a file).
    explicit SdlAudioDevice(const std::string& driver = "");
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    VoiceId Play(const AudioClipPtr& clip, float gain, bool loop, float pan = 0.0f) override;
    void SetGain(VoiceId voice, float gain) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void Preload(const AudioClipPtr& clip) override {
        if (clip) ChunkFor(clip);
    }

    // Whether there is anything to hear the sound on: SDL_AUDIODRIVER is set, or a sound server or
    // card is to be seen. Without one, SDL's probe of ALSA prints a page of complaints before it
    // fails, and even the silent dummy driver costs start-up and exit time: a caller may as well
    // open no device at all.
    static bool OutputLikely();

    // The driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& Driver() const { return _driver; }
    // The mix as opened: sample frames per second and channels.
    int Frequency() const { return _frequency; }
    int OutputChannels() const { return _outputChannels; }

private:
    // Channels are reused once a sound ends, so a voice is its channel plus the id that last
    // started on it.
    int ChannelOf(VoiceId voice) const;
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip);

    struct CachedChunk {
        AudioClipPtr clip;  // held so the address key is never reused for another clip
        Mix_Chunk* chunk;
    };

    std::string _driver;
    int _frequency = 0;
    int _outputChannels = 0;
    std::map<const AudioClip*, CachedChunk> _chunks;
    std::vector<VoiceId> _channelVoices;
    VoiceId _nextId = 1;
};

}  // namespace Engine::Audio
