#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/rx/Rx.h"

namespace Engine::Audio {

// Mixer groups whose volumes follow exposed parameters in decibels. 0 dB leaves a group as it
// is; -80 dB and below is silence.
class AudioMixer {
public:
    static constexpr float SilentDecibels = -80.0f;

    // Gain factor for a level: 10^(dB/20), and exactly 0 at -80 dB and below.
    static float DecibelsToGain(float decibels);

    // The usual set-up: groups "Music" and "Sound" on "MusicVolume" and "SoundVolume".
    static std::shared_ptr<AudioMixer> CreateMusicAndSound();

    void ExposeParameter(const std::string& name, float decibels = 0.0f);
    // A group whose volume is `volumeParameter` (exposed at 0 dB if it is new).
    void AddGroup(const std::string& group, const std::string& volumeParameter);
    bool HasGroup(const std::string& group) const { return _groups.count(group) != 0; }

    // False, and nothing changes, when no parameter of that name is exposed.
    bool SetFloat(const std::string& name, float decibels);
    bool GetFloat(const std::string& name, float& decibels) const;

    // The gain a group applies now; 1 for "" (no group). Throws for an unknown group.
    float GroupGain(const std::string& group) const;

    // Fires after every parameter change, so playing sounds can follow.
    Rx::Observable<Rx::Unit> Changed() const { return _changed.AsObservable(); }

private:
    std::map<std::string, float, std::less<>> _parameters;
    std::map<std::string, std::string, std::less<>> _groups;  // group -> volume parameter
    Rx::Subject<Rx::Unit> _changed;
};

}  // namespace Engine::Audio
