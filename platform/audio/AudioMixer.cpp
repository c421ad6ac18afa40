/*
 * Levels are stored per parameter in decibels and turned into a linear gain at the moment
 * GroupGain is asked, so groups that name the same parameter move together. SetFloat stores the
 * level before it fires the change, so a subscriber that calls GroupGain from its callback gets
 * the new value.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

#include "platform/core/Exceptions.h"

namespace Engine::Audio {

float AudioMixer::DecibelsToGain(float decibels) {
    if (decibels <= SilentDecibels) return 0.0f;
    // -20 dB gives 0.1, 0 dB gives 1 and +20 dB gives 10; a boost is not capped.
    return std::pow(10.0f, decibels / 20.0f);
}

std::shared_ptr<AudioMixer> AudioMixer::CreateMusicAndSound() {
    auto mixer = std::make_shared<AudioMixer>();
    mixer->AddGroup("Music", "MusicVolume");
    mixer->AddGroup("Sound", "SoundVolume");
    return mixer;
}

void AudioMixer::ExposeParameter(const std::string& name, float decibels) { _parameters[name] = decibels; }

void AudioMixer::AddGroup(const std::string& group, const std::string& volumeParameter) {
    // A parameter exposed earlier keeps its level; exposing it again would reset it to 0 dB.
    if (!_parameters.count(volumeParameter)) ExposeParameter(volumeParameter);
    _groups[group] = volumeParameter;
}

bool AudioMixer::SetFloat(const std::string& name, float decibels) {
    auto it = _parameters.find(name);
    if (it == _parameters.end()) return false;
    it->second = decibels;
    _changed.OnNext({});
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& decibels) const {
    auto it = _parameters.find(name);
    if (it == _parameters.end()) return false;
    decibels = it->second;
    return true;
}

float AudioMixer::GroupGain(const std::string& group) const {
    if (group.empty()) return 1.0f;
    auto it = _groups.find(group);
    if (it == _groups.end()) throw InvalidOperationException("The mixer has no group " + group);
    return DecibelsToGain(_parameters.at(it->second));
}

}  // namespace Engine::Audio
