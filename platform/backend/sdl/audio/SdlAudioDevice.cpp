#include "platform/backend/sdl/audio/SdlAudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <type_traits>

namespace Engine::Audio {

namespace {

constexpr int Channels = 32;
constexpr int MixFrequency = 44100;

// SDL_mixer, loaded when the first device opens: a program that opens none (nothing to hear it on)
// loads neither it nor the dozen libraries it brings (synthesisers, decoders, JACK), whose
// loading is a few milliseconds of every start.
struct MixerLibrary {
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_SetPanning) SetPanning = nullptr;
    std::string error;  // why it is not there; empty when it is

    MixerLibrary() {
#if defined(_WIN32)
        const char* const names[] = {"SDL2_mixer.dll"};
#elif defined(__APPLE__)
        const char* const names[] = {"libSDL2_mixer-2.0.0.dylib", "libSDL2_mixer.dylib"};
#else
        const char* const names[] = {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};
#endif
        void* library = nullptr;
        for (const char* name : names)
            if ((library = SDL_LoadObject(name))) break;
        if (!library) {
            error = std::string("SDL_mixer: ") + SDL_GetError();
            return;
        }
        // Kept loaded for the rest of the program, as a linked library would be.
        bool found = true;
        const auto get = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(SDL_LoadFunction(library, name));
            found = found && function;
        };
        get(OpenAudio, "Mix_OpenAudio");
        get(CloseAudio, "Mix_CloseAudio");
        get(QuerySpec, "Mix_QuerySpec");
        get(AllocateChannels, "Mix_AllocateChannels");
        get(LoadWAV_RW, "Mix_LoadWAV_RW");
        get(FreeChunk, "Mix_FreeChunk");
        get(PlayChannelTimed, "Mix_PlayChannelTimed");
        get(HaltChannel, "Mix_HaltChannel");
        get(Playing, "Mix_Playing");
        get(Volume, "Mix_Volume");
        get(SetPanning, "Mix_SetPanning");
        if (!found) error = std::string("SDL_mixer: ") + SDL_GetError();
    }
};

const MixerLibrary& Mixer() {
    static const MixerLibrary library;
    return library;
}

bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // CD rate, stereo: the game's sounds are made at this rate (the music at half of it, converted
    // once when loaded), and effects are panned across the two channels. Short buffers keep the
    // latency (and the wait when the device closes) small.
    if (Mixer().OpenAudio(MixFrequency, AUDIO_S16SYS, 2, 512) != 0) {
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
    // The error_code overloads report an unreadable path as false instead of throwing.
    std::error_code error;
    if (std::getenv("PULSE_SERVER")) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        if (fs::exists(fs::path(runtime) / "pulse" / "native", error)) return true;
        if (fs::exists(fs::path(runtime) / "pipewire-0", error)) return true;
    }
    // PCM device nodes carry the prefix: "pcmC0D0p" counts as a card, "timer" or "controlC0" does
    // not.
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
    if (!Mixer().error.empty()) throw std::runtime_error("cannot open audio: " + Mixer().error);
    if (!driver.empty())
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    else if (!OutputLikely())
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!OpenMixer()) {
        // Without a sound card SDL picks ALSA and opening fails; the dummy driver always opens.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (!OpenMixer()) throw std::runtime_error(std::string("cannot open audio: ") + SDL_GetError());
    }
    const char* current = SDL_GetCurrentAudioDriver();
    _driver = current ? current : "";
    Uint16 format = 0;
    Mixer().QuerySpec(&_frequency, &format, &_outputChannels);
    Mixer().AllocateChannels(Channels);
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
    Mixer().HaltChannel(-1);
    for (auto& [key, cached] : _chunks) Mixer().FreeChunk(cached.chunk);
    Mixer().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// Through a WAV image, so SDL_mixer converts the clip's rate and channels to the device's.
Mix_Chunk* MakeChunk(const AudioClip& clip) {
    std::vector<uint8_t> wav = clip.EncodeWav();
    return Mixer().LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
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
        if (!Mixer().Playing(c)) channel = c;
    if (channel < 0) return;  // all busy
    Mixer().Volume(channel, ToMixVolume(voice.gain));
    // A balance, not a constant-power law: the centre keeps the clip's full level, and the far
    // side fades out as the sound moves over. 255 on both sides takes the effect off the channel.
    const float p = std::clamp(voice.pan, -1.0f, 1.0f);
    Mixer().SetPanning(channel, static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p))),
                       static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p))));
    if (Mixer().PlayChannelTimed(channel, chunk, voice.loop ? -1 : 0, -1) != channel) return;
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
    if (int channel = ChannelOf(voice); channel >= 0 && Mixer().Playing(channel))
        Mixer().Volume(channel, ToMixVolume(gain));
}

void SdlAudioDevice::Stop(VoiceId voice) {
    std::lock_guard lock(_mutex);
    for (auto& [clip, voices] : _waiting) std::erase_if(voices, [voice](const Waiting& w) { return w.id == voice; });
    if (int channel = ChannelOf(voice); channel >= 0) {
        Mixer().HaltChannel(channel);
        _channelVoices[static_cast<size_t>(channel)] = 0;
    }
}

bool SdlAudioDevice::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(_mutex);
    if (voice && const_cast<SdlAudioDevice*>(this)->FindWaiting(voice)) return true;
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mixer().Playing(channel) != 0;
}

}  // namespace Engine::Audio
