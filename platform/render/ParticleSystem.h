#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace Engine {

// A particle emitter as data: whether it plays and how fast it emits. The backend simulates and
// draws the particles (in world space, from where the emitter stands when each one is born); the
// game only switches emitters and sets their rate.
class ParticleSystem : public Component {
public:
    // What happens when the emitter is done: a burst-only emitter (no rate) is done one particle
    // lifetime after its start, any other one a lifetime after it is stopped.
    enum class StopAction { None, Destroy };
    // Only an emitter that ends its object needs the clock.
    uint8_t FrameCalls() const override { return stopAction == StopAction::Destroy ? UpdateCall : NoFrameCalls; }
    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    // With children: every ParticleSystem below this one too, inactive ones included, as an
    // effect is often a root emitter with a few child emitters.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    bool IsPlaying() const { return _isPlaying; }
    // Counts starts, so that the backend fires a burst for each, even one that finds it playing.
    uint32_t PlayCount() const { return _playCount; }

    float EmissionRate() const { return rateOverTime; }
    void SetEmissionRate(float rate) { rateOverTime = rate; }

    bool playOnAwake = false;
    float rateOverTime = 10.0f;  // particles per second
    float startLifetime = 1.0f;  // seconds
    float startSize = 0.2f;
    Vector4 startColor{1.0f, 1.0f, 1.0f, 1.0f};
    int burstCount = 0;       // emitted at once on every start (a splash)
    float startSpeed = 0.6f;  // drift, world units per second: up and out
    StopAction stopAction = StopAction::None;

private:
    void SetPlaying(bool playing, bool withChildren);

    bool _isPlaying = false;
    uint32_t _playCount = 0;
    float _sinceEmitting = 0.0f;  // seconds since its last particle could be born
};

}  // namespace Engine
