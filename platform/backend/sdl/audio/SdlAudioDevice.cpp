#include "platform/backend/sdl/audio/SdlAudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace Engine::Audio {

namespace {

constexpr int Channels = 32;
constexpr int MixFrequency = 44100;

bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // CD rate, stereo: the game's sounds are made at this rate (the music at half of it, converted
    // once when loaded), and effects are panned across the two channels. Short buffers keep the
    // latency (and the wait when the device closes) small.
    if (Mix_OpenAudio(MixFrequency, AUDIO_S16SYS, 2, 512) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

bool SdlAudioDevice::OutputLikely() {
    if (std::getenv("SDL_AUDIODRIVER")) return true;
#ifdef __linux__
    namespace fs = std::filesystem;
    std::error_code error;
    if (std::getenv("PULSE_SERVER")) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        if (fs::exists(fs::path(runtime) / "pulse" / "native", error)) return true;
        if (fs::exists(fs::path(runtime) / "pipewire-0", error)) return true;
    }
    if (fs::is_directory("/dev/snd", error))
        for (const auto& entry : fs::directory_iterator("/dev/snd", error))
            if (entry.path().filename().string().rfind("pcmC", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

namespace {

int ToMixVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

SdlAudioDevice::SdlAudioDevice(const std::string& driver) {
    if (!driver.empty())
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    else if (!OutputLikely())
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!OpenMixer()) {
        // Without a sound card SDL picks ALSA and opening fails; the dummy driver always opens.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (!OpenMixer()) throw std::runtime_error(std::string("cannot open audio: ") + Mix_GetError());
    }
    const char* current = SDL_GetCurrentAudioDriver();
    _driver = current ? current : "";
    Uint16 format = 0;
    Mix_QuerySpec(&_frequency, &format, &_outputChannels);
    Mix_AllocateChannels(Channels);
    _channelVoices.assign(Channels, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    {
        std::lock_guard lock(_mutex);
        _closing = true;
        _toMake.clear();
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
    Mix_HaltChannel(-1);
    for (auto& [key, cached] : _chunks) Mix_FreeChunk(cached.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// Through a WAV image, so SDL_mixer converts the clip's rate and channels to the device's.
Mix_Chunk* MakeChunk(const AudioClip& clip) {
    std::vector<uint8_t> wav = clip.EncodeWav();
    return Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
}

}  // namespace

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClipPtr& clip) {
    if (auto it = _chunks.find(clip.get()); it != _chunks.end()) return it->second.chunk;
    Mix_Chunk* chunk = MakeChunk(*clip);
    if (!chunk) return nullptr;
    _chunks.emplace(clip.get(), CachedChunk{clip, chunk});
    return chunk;
}

bool SdlAudioDevice::MadeLater(const AudioClipPtr& clip) {
    if (_chunks.count(clip.get())) return false;
    if (_waiting.count(clip.get())) return true;
    if (clip->Length() <= BackgroundSeconds) return false;
    _waiting[clip.get()];
    _toMake.push_back(clip);
    if (!_worker.joinable()) _worker = std::thread([this] { Work(); });
    _wake.notify_one();
    return true;
}

void SdlAudioDevice::Work() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _closing || !_toMake.empty(); });
        if (_closing) return;
        AudioClipPtr clip = _toMake.front();
        _toMake.pop_front();
        lock.unlock();
        Mix_Chunk* chunk = MakeChunk(*clip);
        lock.lock();
        std::vector<Waiting> voices = std::move(_waiting[clip.get()]);
        _waiting.erase(clip.get());
        if (!chunk) continue;  // its voices stay silent, as a clip that fails to load at once does
        _chunks.emplace(clip.get(), CachedChunk{clip, chunk});
        if (_closing) return;
        for (const Waiting& voice : voices) Start(chunk, voice);
    }
}

void SdlAudioDevice::Preload(const AudioClipPtr& clip) {
    if (!clip) return;
    std::lock_guard lock(_mutex);
    if (!MadeLater(clip)) ChunkFor(clip);
}

VoiceId SdlAudioDevice::Play(const AudioClipPtr& clip, float gain, bool loop, float pan) {
    if (!clip) return 0;
    std::lock_guard lock(_mutex);
    const Waiting voice{_nextId, gain, loop, pan};
    if (MadeLater(clip)) {
        _waiting[clip.get()].push_back(voice);
        return _nextId++;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    Start(chunk, voice);
    if (ChannelOf(voice.id) < 0) return 0;  // all busy: dropped
    return _nextId++;
}

void SdlAudioDevice::Start(Mix_Chunk* chunk, const Waiting& voice) {
    // The gain and the pan go on an idle channel before it plays: set after the start, the mixer's
    // thread could mix the sound's first buffers at the channel's old gain and pan.
    int channel = -1;
    for (int c = 0; c < static_cast<int>(_channelVoices.size()) && channel < 0; ++c)
        if (!Mix_Playing(c)) channel = c;
    if (channel < 0) return;  // all busy
    Mix_Volume(channel, ToMixVolume(voice.gain));
    // A balance, not a constant-power law: the centre keeps the clip's full level, and the far
    // side fades out as the sound moves over. 255 on both sides takes the effect off the channel.
    const float p = std::clamp(voice.pan, -1.0f, 1.0f);
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p))),
                   static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p))));
    if (Mix_PlayChannel(channel, chunk, voice.loop ? -1 : 0) != channel) return;
    _channelVoices[static_cast<size_t>(channel)] = voice.id;
}

int SdlAudioDevice::ChannelOf(VoiceId voice) const {
    if (!voice) return -1;
    auto it = std::find(_channelVoices.begin(), _channelVoices.end(), voice);
    return it == _channelVoices.end() ? -1 : static_cast<int>(it - _channelVoices.begin());
}

SdlAudioDevice::Waiting* SdlAudioDevice::FindWaiting(VoiceId voice) {
    for (auto& [clip, voices] : _waiting)
        for (Waiting& w : voices)
            if (w.id == voice) return &w;
    return nullptr;
}

void SdlAudioDevice::SetGain(VoiceId voice, float gain) {
    std::lock_guard lock(_mutex);
    if (Waiting* waiting = FindWaiting(voice)) waiting->gain = gain;
    if (int channel = ChannelOf(voice); channel >= 0 && Mix_Playing(channel)) Mix_Volume(channel, ToMixVolume(gain));
}

void SdlAudioDevice::Stop(VoiceId voice) {
    std::lock_guard lock(_mutex);
    for (auto& [clip, voices] : _waiting) std::erase_if(voices, [voice](const Waiting& w) { return w.id == voice; });
    if (int channel = ChannelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
        _channelVoices[static_cast<size_t>(channel)] = 0;
    }
}

bool SdlAudioDevice::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(_mutex);
    if (voice && const_cast<SdlAudioDevice*>(this)->FindWaiting(voice)) return true;
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace Engine::Audio
