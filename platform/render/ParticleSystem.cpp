#include "platform/render/ParticleSystem.h"

#include "platform/scene/GameObject.h"

namespace Engine {

void ParticleSystem::Fields(FieldVisitor& v) {
    v.Field("playOnAwake", playOnAwake);
    v.Field("rateOverTime", rateOverTime);
    v.Field("startLifetime", startLifetime);
    v.Field("startSize", startSize);
    v.Field("startColor", startColor);
}

void ParticleSystem::Awake() {
    if (playOnAwake) _isPlaying = true;
}

void ParticleSystem::Play(bool withChildren) { SetPlaying(true, withChildren); }
void ParticleSystem::Stop(bool withChildren) { SetPlaying(false, withChildren); }

void ParticleSystem::SetPlaying(bool playing, bool withChildren) {
    if (!withChildren) {
        _isPlaying = playing;
        return;
    }
    for (auto* system : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) system->_isPlaying = playing;
}

}  // namespace Engine
