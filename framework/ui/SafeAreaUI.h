#pragma once
#include "platform/rx/Disposable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace Oskel {

// Fits its UI rectangle to the screen's safe area (clear of notches and rounded corners) and
// stretches the optional fillers over the strips above and below it. The left edge stays at the
// screen's edge: only a side cut-out's right, top and bottom are followed. Applied once, a frame
// after start, when the screen has settled; later changes are not followed.
class SafeAreaUI : public Engine::Component {
public:
    void Fields(Engine::FieldVisitor& v) override;
    void Start() override;
    uint8_t FrameCalls() const override { return StartCall; }
    void OnDestroy() override;

    Engine::Ref<Engine::RectTransform> _top;     // optional
    Engine::Ref<Engine::RectTransform> _bottom;  // optional

private:
    void Apply();

    Engine::Rx::DisposablePtr _routine;
};

}  // namespace Oskel
