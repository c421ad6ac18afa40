#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/spline/Spline.h"

namespace Varnik {

// A stage's track: a spline on the same object, and how far either side of it the tube may go.
class LevelTrack : public Engine::Component {
public:
    // Lateral half-width in world units.
    float Width() const { return _width; }
    // The spline of this object, found on first use.
    Engine::Spline* Spline();

    bool ReceivesFrameCalls() const override { return false; }
    void Fields(Engine::FieldVisitor& v) override { v.Field("_width", _width); }

    float _width = 2.5f;

private:
    Engine::Ref<Engine::Spline> _spline;
};

}  // namespace Varnik
