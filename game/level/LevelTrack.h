#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/DataCheck.h"
#include "platform/scene/Object.h"
#include "platform/spline/Spline.h"

namespace Engine {
class Collider;
}

namespace Varnik {

// A stage's track: a spline on the same object, and how far either side of it the tube may go.
class LevelTrack : public Engine::Component, public Engine::IDataCheck {
public:
    // How far from the centre of the tube's trigger sphere a volume still counts as met.
    static constexpr float TubeRadius = 0.5f;
    static constexpr float TubeCentreHeight = 0.5f;

    // A track needs a spline of at least two finite points, each one moving on from the last.
    std::string MissingPiece() override;

    // Whether the tube, running this track anywhere between its edges, passes through `volume`.
    bool Reaches(const Engine::Collider& volume);

    // Lateral half-width in world units.
    float Width() const { return _width; }
    // The spline of this object, found on first use.
    Engine::Spline* Spline();

    void Fields(Engine::FieldVisitor& v) override;

    float _width = 2.5f;

private:
    Engine::Ref<Engine::Spline> _spline;
};

}  // namespace Varnik
