/*
 * Draws a random clip and volume and plays them through the given service.
 */
#include "framework/audio/AudioSound.h"

#include "platform/core/Current.h"
#include "platform/random/Random.h"

namespace Oskel {

void AudioSound::Play(IAudioService& audioService) const {
    if (_clips.empty()) return;
    Engine::Random& random = Engine::Current<Engine::Random>::Ref();
    // The size itself is the upper bound, so the integer Range must exclude it.
    const auto& clip = _clips[static_cast<size_t>(random.Range(0, static_cast<int>(_clips.size())))];
    const float volume = random.Range(_minMaxVolume.x, _minMaxVolume.y);
    audioService.PlaySound(clip, volume);
}

}  // namespace Oskel
