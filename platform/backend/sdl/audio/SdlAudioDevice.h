#pragma once
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;

namespace Engine::Audio {

// Plays through SDL2_mixer at 44.1 kHz stereo, one mixer channel per voice, panned by SDL_mixer's
// panning effect. When no sound device can be opened
// (a server, a container) it falls back to SDL's `dummy` driver, so the game runs on silently;
// when no card or sound server is to be seen it starts there, so nothing is printed either.
//
// A long clip (the music: a minute of synthesis and a rate conversion) is made on a worker thread
// of the device, never on the caller's: Play and Preload return at once, and a voice asked for
// before its clip is ready starts when it is (IsPlaying is true meanwhile, SetGain and Stop apply
// to it). Short effects are made where they are first played, as they take next to nothing.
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
    void Preload(const AudioClipPtr& clip) override;

    // Clips longer than this are made on the worker thread.
    static constexpr float BackgroundSeconds = 2.0f;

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
    // A voice asked for before its clip was made.
    struct Waiting {
        VoiceId id;
        float gain;
        bool loop;
        float pan;
    };
    struct CachedChunk {
        AudioClipPtr clip;  // held so the address key is never reused for another clip
        Mix_Chunk* chunk;
    };

    // Channels are reused once a sound ends, so a voice is its channel plus the id that last
    // started on it. The ones below expect _mutex held.
    int ChannelOf(VoiceId voice) const;
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
    void Start(Mix_Chunk* chunk, const Waiting& voice);
    // True when the clip is long and not made yet: it is (or now is) on the worker's list.
    bool MadeLater(const AudioClipPtr& clip);
    Waiting* FindWaiting(VoiceId voice);
    void Work();

    std::string _driver;
    int _frequency = 0;
    int _outputChannels = 0;
    mutable std::mutex _mutex;
    std::map<const AudioClip*, CachedChunk> _chunks;
    std::vector<VoiceId> _channelVoices;
    VoiceId _nextId = 1;
    // The worker's list, first asked first made, and the voices waiting for each clip on it.
    std::deque<AudioClipPtr> _toMake;
    std::map<const AudioClip*, std::vector<Waiting>> _waiting;
    std::condition_variable _wake;
    bool _closing = false;
    std::thread _worker;  // started with the first long clip
};

}  // namespace Engine::Audio
