/*
 * Lays a spline from a nozzle to the floor and moves its points after the nozzle every late
 * update. Play sets up the points, reveals the mesh through its clip range and starts the updates;
 * Stop clips the mesh away and ends them. The point list is the shared state: two points in the
 * air, then the floor chain, pushed to the spline after each change.
 */
#include "game/toothpaste/SqueezeableToothPaste.h"

#include "platform/scene/Fields.h"

#include <glm/geometric.hpp>

#include "platform/core/Current.h"
#include "platform/scene/GameObject.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tweens.h"

namespace Varnik {

namespace Tw = Engine::Tweens;

namespace {

// `cur` pulled to within `space` of `prev`.
Engine::Vector3 WithinOf(const Engine::Vector3& prev, const Engine::Vector3& cur, float space) {
    // With prev at 0, cur 3 away and a space of 1, the offset is scaled by 1/3 and the point lands
    // 1 away. A point already within reach stays where it is, so the division never sees a zero
    // distance for a space of 0 or more.
    Engine::Vector3 delta = cur - prev;
    float distance = glm::length(delta);
    return distance > space ? prev + delta * (space / distance) : cur;
}

}  // namespace

void SqueezeableToothPaste::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _spline, _splineMesh, _startPoint, _pointsSpace, _pointsOnFloor, _planeY, _squeezeDuration,
                  _defaultPointSize, _pointsInAir);
}

// The frame subscription captures this, so it has to end with the component; the tweens are linked
// to the game object instead.
void SqueezeableToothPaste::OnDestroy() {
    if (_updater) _updater->Dispose();
}

Engine::Vector3 SqueezeableToothPaste::HalfwayPoint(const Engine::Vector3& n) const {
    return {n.x, n.y + (_planeY - n.y) * 0.5f, n.z - 0.1f};
}

// Needs _startPoint set, as the layout reads the nozzle position from it directly.
void SqueezeableToothPaste::Play() {
    LayoutPoints();
    Tw::DOVirtualFloat(0.001f, 1.0f, _squeezeDuration, [this](float value) {
        if (auto* mesh = _splineMesh.Get()) mesh->SetClipRange(0.0, value);
    })->SetLink(GetGameObject());
    // Drops the subscription of an earlier Play, so the points move only once a frame.
    if (_updater) _updater->Dispose();
    _updater = Engine::Current<Engine::FrameLoop>::Ref().EveryLateUpdate().Subscribe([this](long) { UpdatePoints(); });
}

// Raises the start of the clip range while its end stays at 1, so the visible part shrinks to
// almost nothing. The points keep following the nozzle until the tween completes.
void SqueezeableToothPaste::Stop() {
    auto tween = Tw::DOVirtualFloat(0.0f, 0.999f, _squeezeDuration, [this](float value) {
        if (auto* mesh = _splineMesh.Get()) mesh->SetClipRange(value, 1.0);
    });
    tween->OnComplete([this] {
        if (_updater) _updater->Dispose();
        _updater = nullptr;
    });
    tween->SetLink(GetGameObject());
}

void SqueezeableToothPaste::LayoutPoints() {
    Engine::Vector3 n = _startPoint->Position();
    _splinePoints.assign(static_cast<size_t>(_pointsInAir + _pointsOnFloor), Engine::SplinePoint());
    // The ribbon widens on its way down: 0.4 of the default size at the nozzle, 0.8 halfway and
    // the full size on the floor.
    _splinePoints[0] = Engine::SplinePoint(n, _defaultPointSize * 0.4f);
    _splinePoints[1] = Engine::SplinePoint(HalfwayPoint(n), _defaultPointSize * 0.8f);
    for (int i = 0; i < _pointsOnFloor; ++i)
        _splinePoints[static_cast<size_t>(_pointsInAir + i)] = Engine::SplinePoint(
            Engine::Vector3(n.x, _planeY, n.z + 0.2f - _pointsSpace * static_cast<float>(i)), _defaultPointSize);
    ApplyPoints();
}

void SqueezeableToothPaste::MovePoint(size_t index, const Engine::Vector3& position) {
    // Tangents are stored as offsets, so they move with the point.
    _splinePoints[index].position = position;
}

void SqueezeableToothPaste::UpdatePoints() {
    // Nothing to move before the first layout; the fixed indices below need at least three points.
    if (_splinePoints.size() < 3 || !_startPoint) return;
    Engine::Vector3 n = _startPoint->Position();
    MovePoint(0, n);
    MovePoint(1, HalfwayPoint(n));
    // Index 2 is taken as the first floor point, so the chain is anchored here only while
    // _pointsInAir is 2.
    MovePoint(2, Engine::Vector3(n.x, _planeY, n.z - 0.2f));
    // Each link follows where the one before it was last frame, so the ribbon trails.
    Engine::Vector3 prev = _splinePoints[2].position;
    const size_t first = static_cast<size_t>(_pointsInAir);
    const size_t last = first + static_cast<size_t>(_pointsOnFloor) - 1;
    for (size_t i = first + 1; i < last; ++i) {
        Engine::Vector3 cur = _splinePoints[i].position;
        MovePoint(i, WithinOf(prev, cur, _pointsSpace));
        prev = cur;
    }
    // The last point goes only half the way to its limit, which softens the tail: 3 away with a
    // space of 1, it moves to 2 rather than 1.
    if (last > first) {
        Engine::Vector3 cur = _splinePoints[last].position;
        MovePoint(last, (cur + WithinOf(prev, cur, _pointsSpace)) * 0.5f);
    }
    ApplyPoints();
}

void SqueezeableToothPaste::ApplyPoints() {
    if (auto* spline = _spline.Get()) {
        // The points come from world positions, so they are handed over in world space.
        spline->SetPoints(_splinePoints, Engine::Space::World);
        spline->RebuildImmediate();
    }
}

}  // namespace Varnik
