#pragma once
#include <vector>

#include "platform/rx/Disposable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/spline/Spline.h"
#include "platform/render/SplineMesh.h"
#include "platform/spline/SplinePoint.h"

namespace Varnik {

// A ribbon of paste squeezed from a nozzle onto a floor and pulled back; the floor points trail
// behind the nozzle like a chain. Triggered by the scene only.
class SqueezeableToothPaste : public Engine::Component {
public:
    void Fields(Engine::FieldVisitor& v) override;
    void OnDestroy() override;

    void Play();
    void Stop();

    const std::vector<Engine::SplinePoint>& SplinePoints() const { return _splinePoints; }

    Engine::Ref<Engine::Spline> _spline;
    Engine::Ref<Engine::SplineMesh> _splineMesh;
    Engine::Ref<Engine::Transform> _startPoint;
    float _pointsSpace = 0.0f;
    int _pointsOnFloor = 0;
    float _planeY = 0.0f;
    float _squeezeDuration = 0.0f;
    float _defaultPointSize = 0.0f;
    int _pointsInAir = 2;  // the nozzle point and the one halfway down

private:
    void LayoutPoints();
    void UpdatePoints();
    void ApplyPoints();
    // The second air point: halfway down to the floor, just behind the nozzle.
    Engine::Vector3 HalfwayPoint(const Engine::Vector3& nozzle) const;
    void MovePoint(size_t index, const Engine::Vector3& position);

    std::vector<Engine::SplinePoint> _splinePoints;
    Engine::Rx::DisposablePtr _updater;
};

}  // namespace Varnik
