#include "platform/render/ParticleSystem.h"

#include "platform/scene/GameObject.h"

namespace Engine {

void ParticleSystem::Fields(FieldVisitor& v) {
    v.Field("playOnAwake", playOnAwake);
    v.Field("rateOverTime", rateOverTime);
    v.Field("startLifetime", startLifetime);
    v.Field("startSize", startSize);
    v.Field("startColor", startColor);
    v.Field("burstCount", burstCount);
    v.Field("startSpeed", startSpeed);
}

void ParticleSystem::Awake() {
    if (playOnAwake) SetPlaying(true, false);
}

void ParticleSystem::Play(bool withChildren) { SetPlaying(true, withChildren); }
void ParticleSystem::Stop(bool withChildren) { SetPlaying(false, withChildren); }

void ParticleSystem::SetPlaying(bool playing, bool withChildren) {
    auto set = [playing](ParticleSystem& system) {
        if (playing) ++system._playCount;
        system._isPlaying = playing;
    };
    if (!withChildren || !HasOwner()) {
        set(*this);
        return;
    }
    for (auto* system : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) set(*system);
}

}  // namespace Engine
