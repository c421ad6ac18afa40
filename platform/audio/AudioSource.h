#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/rx/Rx.h"
#include "platform/scene/Component.h"

namespace Engine::Audio {

// Plays clips through Current<IAudioDevice>: one main voice (Play/Stop, optionally looping) and
// any number of overlapping one-shots. Every voice's gain is volume x mute x the output group's
// mixer gain, and follows changes of any of them while it plays. Without an installed device
// nothing sounds and IsPlaying stays false. Disabling the source stops what it plays.
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const AudioClipPtr& Clip() const { return _clip; }
    void SetClip(AudioClipPtr clip) { _clip = std::move(clip); }
    float Volume() const { return _volume; }
    // Kept in [0, 1].
    void SetVolume(float volume);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool Mute() const { return _mute; }
    void SetMute(bool mute);

    // Routes the source through a group of `mixer` ("Music", "Sound"); a null mixer or an empty
    // group is no group. Throws for a group the mixer does not have.
    void SetOutput(std::shared_ptr<AudioMixer> mixer, std::string group);
    const std::string& OutputGroup() const { return _group; }

    // Restarts the clip from its beginning, replacing what the main voice played.
    void Play();
    // Stops the main voice and the one-shots.
    void Stop();
    // Plays `clip` once at volume x volumeScale, over whatever else plays; `pan` from -1 (left) to
    // 1 (right), `pitch` as a speed ratio (2 is an octave up).
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f, float pan = 0.0f, float pitch = 1.0f);
    // Whether the main voice is playing (one-shots do not count).
    bool IsPlaying() const;

    // The gain the main voice gets now.
    float CurrentGain() const;

    void OnDisable() override { Stop(); }
    void Fields(FieldVisitor& v) override;

private:
    struct OneShot {
        VoiceId id;
        float scale;
    };

    bool CanPlay() const;
    void ApplyGain();

    AudioClipPtr _clip;
    float _volume = 1.0f;
    bool _loop = false;
    bool _mute = false;
    std::shared_ptr<AudioMixer> _mixer;
    std::string _group;
    Rx::DisposablePtr _mixerSubscription;
    VoiceId _voice = 0;
    std::vector<OneShot> _oneShots;
};

}  // namespace Engine::Audio
