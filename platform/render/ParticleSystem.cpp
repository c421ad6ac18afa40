/*
 * Keeps an emitter's play state and, with StopAction::Destroy, ends its object one startLifetime
 * after it is done. Awake, Play and Stop all go through SetPlaying, which zeroes the clock that
 * Update advances.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/scene/Fields.h"

#include "platform/scene/GameObject.h"
#include "platform/time/FrameLoop.h"

namespace Engine {

void ParticleSystem::Fields(FieldVisitor& v) {
    ENGINE_FIELDS(v, playOnAwake, rateOverTime, startLifetime, startSize, startColor, burstCount, startSpeed);
    v.Value(
        "stopAction",
        [this](const nlohmann::json& j) {
            // A value that is not a string ends in the same type_error as an unknown name.
            const std::string name = j.is_string() ? j.get<std::string>() : std::string();
            if (name == "None")
                stopAction = StopAction::None;
            else if (name == "Destroy")
                stopAction = StopAction::Destroy;
            else
                throw nlohmann::json::type_error::create(302, "expected \"None\" or \"Destroy\"", &j);
        },
        [this] { return nlohmann::json(stopAction == StopAction::Destroy ? "Destroy" : "None"); });
}

void ParticleSystem::Update() {
    // A count of zero means it has not been started yet, so an emitter still waiting for its first
    // Play keeps its object.
    if (stopAction != StopAction::Destroy || _playCount == 0) return;
    if (_isPlaying && rateOverTime > 0) {
        // Holding the clock at zero makes the wait begin at the stop. With a startLifetime of 1
        // and frames of 0.25 s, the fourth Update after it destroys the object.
        _sinceEmitting = 0;
        return;
    }
    _sinceEmitting += Time::deltaTime();
    if (_sinceEmitting >= startLifetime) Destroy(&GetGameObject());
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
        system._sinceEmitting = 0;
    };
    // Without an owner there is no object to search for children, so only this emitter switches.
    if (!withChildren || !HasOwner()) {
        set(*this);
        return;
    }
    for (auto* system : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) set(*system);
}

}  // namespace Engine
