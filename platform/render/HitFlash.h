#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace Engine {

class Renderer;

// How a hit looks on what takes it: every renderer under this object blinks white and `body` (a
// part of the model, so that the object's own tweens are left alone) gives a small squash that
// wobbles back to its rest scale. A new hit starts both again; nothing else is touched.
class HitFlash : public Component {
public:
    Ref<Transform> body;  // none: the blink only
    Vector3 squash{0.14f, -0.18f, 0.14f};
    float squashDuration = 0.28f;
    float flashDuration = 0.16f;

    void Play();
    // 0..1: how white it is now.
    float Flash() const { return _flash; }
    bool Squashing() const { return _squashAge < squashDuration; }

    void Update() override;
    uint8_t FrameCalls() const override { return UpdateCall; }
    void Fields(FieldVisitor& v) override;

private:
    void Paint(float flash);

    float _flash = 0.0f;
    float _squashAge = 1e9f;
    Vector3 _rest{1.0f};
    std::vector<Ref<Renderer>> _renderers;
};

}  // namespace Engine
