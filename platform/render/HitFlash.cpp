#include "platform/render/HitFlash.h"

#include <algorithm>
#include <cmath>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/time/FrameLoop.h"

namespace Engine {

void HitFlash::Fields(FieldVisitor& v) { ENGINE_FIELDS(v, body, squash, squashDuration, flashDuration); }

void HitFlash::Play() {
    // Looked up at each hit: a gate's look and a tooth's parts come and go.
    _renderers.clear();
    for (Renderer* r : GetGameObject().GetComponentsInChildren<Renderer>()) _renderers.emplace_back(r);
    _flash = 1.0f;
    Paint(_flash);
    // A squash still running starts again from the rest scale it left.
    if (Transform* b = body.Get(); b && !Squashing()) _rest = b->LocalScale();
    _squashAge = 0.0f;
}

void HitFlash::Update() {
    const float dt = Time::deltaTime();
    if (_flash > 0.0f) {
        _flash = flashDuration > 0 ? std::max(0.0f, _flash - dt / flashDuration) : 0.0f;
        Paint(_flash * _flash);
    }
    if (!Squashing()) return;
    _squashAge += dt;
    Transform* b = body.Get();
    if (!b) return;
    if (!Squashing()) {
        b->SetLocalScale(_rest);
        return;
    }
    // Out, back past rest and in again, dying away.
    const float t = _squashAge / squashDuration;
    const float wobble = std::sin(t * 3.0f * 3.14159265f) * (1.0f - t) * (1.0f - t);
    b->SetLocalScale(_rest * (Vector3(1.0f) + squash * wobble));
}

void HitFlash::Paint(float flash) {
    for (auto& r : _renderers)
        if (r) r->flash = flash;
}

}  // namespace Engine
