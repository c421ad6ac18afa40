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

    // No track point lies farther than this from the origin on any axis, and no track is longer
    // (the shipped ones are a few hundred units): the walks along a track stay short.
    static constexpr float MaxCoordinate = 1e6f;
    static constexpr double MaxLength = 1e5;
    static constexpr float MaxWidth = 100.0f;

    // A track needs a spline of at least two finite points within MaxCoordinate, each one moving
    // on from the last, and at most MaxLength long.
    std::string MissingPiece() override;

    // Whether the tube, running this track anywhere between its edges, passes through `volume`
    // (within its first `within` units: 0 asks whether it stands in it at the start).
    bool Reaches(const Engine::Collider& volume, double within = MaxLength);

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
