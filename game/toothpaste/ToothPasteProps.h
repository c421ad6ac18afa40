#pragma once
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Engine {
class Spline;
class SplineMesh;
}  // namespace Engine

namespace Varnik {

class CharacterCollider;

// A strip of paste on a collect track. Its paste spline holds one point per dab of paste; a point
// of size 0 has been eaten. Strips made from a toothbrush are generated along the guide spline.
class ToothPasteProps : public Engine::Component {
public:
    void Fields(Engine::FieldVisitor& v) override;

    int PointValue() const { return _pointValue; }

    // Eats every point inside the sphere; `onPointCollided` runs once per point eaten.
    void ProcessPoints(const CharacterCollider& collider, const std::function<void()>& onPointCollided);
    void ProcessPoints(const Engine::Vector3& position, float radius, const std::function<void()>& onPointCollided);

    // Grows the visible strip from its start to its end.
    void Animate(float duration);
    // Once per strip: lays points along the guide from its start up to `percentSize` (0..1).
    void DetalizePoints(float percentSize);

    Engine::Spline* BorderSpline() const { return _borderSpline.Get(); }
    Engine::Spline* PasteSpline() const { return _pasteSpline.Get(); }
    Engine::SplineMesh* PasteSplineMesh() const { return _pasteSplineMesh.Get(); }
    bool WasDetalized() const { return _wasDetalized; }

    int _pointValue = 1;
    float _pointsSpace = 0.5f;
    Engine::Ref<Engine::Spline> _borderSpline;
    Engine::Ref<Engine::Spline> _pasteSpline;
    Engine::Ref<Engine::SplineMesh> _pasteSplineMesh;

private:
    bool _wasDetalized = false;
};

}  // namespace Varnik
