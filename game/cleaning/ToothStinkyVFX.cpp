/*
 * Runs a particle effect over a dirty tooth and stops it once the dirt is nearly gone. Start
 * launches a task that waits one frame and then calls Decide, which either deactivates the object
 * or plays the particles and watches the record each frame. The watch lasts until OnDestroy
 * disposes it.
 */
#include "game/cleaning/ToothStinkyVFX.h"

#include "platform/scene/Fields.h"

#include "game/teeth/MouthToothData.h"
#include "game/cleaning/MouthToothProps.h"
#include "game/shooting/ToothProps.h"
#include "platform/async/Async.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/time/FrameLoop.h"

namespace Varnik {

void ToothStinkyVFX::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _tooth, _mouthTooth); }

const MouthToothData* ToothStinkyVFX::Data() const {
    // The shootable tooth wins if both are set.
    if (auto* tooth = _tooth.Get()) return &tooth->Data();
    if (auto* tooth = _mouthTooth.Get()) return &tooth->Data();
    return nullptr;
}

void ToothStinkyVFX::Start() { Engine::Async::Forget(Begin(Engine::Ref<ToothStinkyVFX>(this))); }

void ToothStinkyVFX::OnDestroy() {
    if (_stopWhenClean) _stopWhenClean->Dispose();
    _stopWhenClean.reset();
}

Engine::Async::Task<> ToothStinkyVFX::Begin(Engine::Ref<ToothStinkyVFX> self) {
    co_await Engine::Async::NextFrame();
    // The object may have been destroyed during the wait, hence the checked reference instead of a
    // plain this.
    if (auto* vfx = self.Get()) vfx->Decide();
}

void ToothStinkyVFX::Decide() {
    const MouthToothData* data = Data();
    auto* particles = GetComponent<Engine::ParticleSystem>();
    if (!data || !particles || data->StartDirtinessEffect() < 1.0f) {
        GetGameObject().SetActive(false);
        return;
    }
    particles->Play();
    Engine::Ref<Engine::ParticleSystem> system(particles);
    _stopWhenClean = Engine::Time::Loop()
                         .EveryUpdate()
                         .Where([data](const long&) { return data->CurrentDirtiness() <= 0.1f; })
                         .Subscribe([system](const long&) {
                             if (auto* s = system.Get()) s->Stop();
                         });
}

}  // namespace Varnik
