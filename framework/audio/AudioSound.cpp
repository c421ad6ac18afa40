/*
 * Both Play overloads share one random draw and differ only in the service call that receives the
 * chosen clip and volume.
 */
#include "framework/audio/AudioSound.h"

#include "platform/core/Current.h"
#include "platform/random/Random.h"

namespace Oskel {

namespace {

// The clip first, then the volume.
template <class PlayFn>
void Draw(const AudioSound& sound, PlayFn&& play) {
    // An empty list has no valid index, so this must come before the draw and the indexing.
    if (sound._clips.empty()) return;
    Engine::Random& random = Engine::Current<Engine::Random>::Ref();
    const auto& clip = sound._clips[static_cast<size_t>(random.Range(0, static_cast<int>(sound._clips.size())))];
    // Drawn even when both bounds are equal, as with the default 1 to 1.
    const float volume = random.Range(sound._minMaxVolume.x, sound._minMaxVolume.y);
    play(clip, volume);
}

}  // namespace

void AudioSound::Play(IAudioService& audioService) const {
    Draw(*this, [&](const auto& clip, float volume) { audioService.PlaySound(clip, volume); });
}

void AudioSound::Play(IAudioService& audioService, float pan, float pitch) const {
    Draw(*this, [&](const auto& clip, float volume) { audioService.PlaySoundAt(clip, volume, pan, pitch); });
}

}  // namespace Oskel
