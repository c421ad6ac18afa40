/*
 * Keeps a strip of paste as points on a spline, shown through a mesh that follows it.
 * DetalizePoints can lay the points out along the guide, ProcessPoints then eats points by setting
 * their size to zero, and Animate reveals the mesh by moving its clip end. Where points change,
 * the spline is rebuilt before the mesh, because the mesh follows the spline.
 */
#include "game/toothpaste/ToothPasteProps.h"

#include "platform/scene/Fields.h"

#include <vector>

#include "game/track/CharacterCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/Spline.h"
#include "platform/render/SplineMesh.h"
#include "platform/tween/Tweens.h"

namespace Varnik {

using Engine::Space;
using Engine::SplinePoint;

void ToothPasteProps::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _pointValue, _pointsSpace, _borderSpline, _pasteSpline, _pasteSplineMesh);
}

void ToothPasteProps::ProcessPoints(const CharacterCollider& collider, const std::function<void()>& onPointCollided) {
    ProcessPoints(collider.Position(), collider.Radius(), onPointCollided);
}

void ToothPasteProps::ProcessPoints(const Engine::Vector3& position, float radius,
                                    const std::function<void()>& onPointCollided) {
    Engine::Spline* spline = _pasteSpline.Get();
    if (!spline) return;
    // Runs every physics step while the tube is in the strip: reading is cheap, rebuilding is not,
    // so the spline and mesh are rebuilt only when something was eaten, once for the whole step.
    const Engine::Matrix4 toWorld = spline->WorldMatrix();
    bool changed = false;
    for (size_t index = 0; index < spline->PointCount(); ++index) {
        SplinePoint point = spline->GetPoint(index, Space::Local);
        // Points already eaten are passed over, so the callback runs once per dab however many
        // steps the sphere stays on it.
        if (point.size <= 0.0f) continue;
        // Points are read in local space and brought to world space by the one matrix above; the w
        // of 1 lets its translation apply too.
        const Engine::Vector3 world(toWorld * Engine::Vector4(point.position, 1.0f));
        // A dab exactly on the edge is eaten: with a radius of 0.5, one at distance 0.5 goes and
        // one at 0.51 stays.
        if (glm::distance(world, position) > radius) continue;
        // The point keeps its place and only loses its size, so the indices and the count do not
        // shift under the loop.
        point.size = 0.0f;
        spline->SetPoint(index, point, Space::Local);
        if (onPointCollided) onPointCollided();
        changed = true;
    }
    if (!changed) return;
    spline->RebuildImmediate();
    if (auto* mesh = _pasteSplineMesh.Get()) mesh->RebuildImmediate();
}

void ToothPasteProps::Animate(float duration) {
    Engine::Spline* spline = _pasteSpline.Get();
    Engine::SplineMesh* mesh = _pasteSplineMesh.Get();
    if (!spline || !mesh || spline->PointCount() == 0) return;
    mesh->SetClipTo(0.0);
    // The callback holds a Ref and tests it on every tick, so a tick that finds the mesh gone does
    // nothing.
    Engine::Ref<Engine::SplineMesh> target(mesh);
    Engine::Tweens::DOVirtualFloat(0.0f, 1.0f, duration,
                                   [target](float value) {
                                       if (!target) return;
                                       target->SetClipTo(value);
                                       target->RebuildImmediate();
                                   })
        ->SetEase(Engine::Tweens::Ease::Linear)
        ->SetLink(mesh->GetGameObject());
}

void ToothPasteProps::DetalizePoints(float percentSize) {
    if (_wasDetalized) return;
    // Set before the checks below, so a call with a percentSize of 0 also counts as the strip's
    // one run.
    _wasDetalized = true;
    if (percentSize <= 0.0f) return;
    Engine::Spline* border = _borderSpline.Get();
    Engine::Spline* paste = _pasteSpline.Get();
    if (!border || !paste) return;

    std::vector<SplinePoint> points;
    double percent = 0.0;
    // The first point is laid before the limit is tested, so even a tiny percentSize gives one
    // point. If each step moved percent by 0.25, a percentSize of 0.6 would give points at 0, 0.25
    // and 0.5, and the step to 0.75 would end the loop.
    do {
        const Engine::SplineSample sample = border->Evaluate(percent, Space::World);
        points.emplace_back(sample.position, sample.size);
        const double next = border->Travel(percent, _pointsSpace);
        // A guide of no length (or no spacing) would never get there.
        if (next <= percent) break;
        percent = next;
    } while (percent < percentSize);

    // The samples were taken in world space, so they must be handed over as world points.
    paste->SetPoints(points, Space::World);
    paste->RebuildImmediate();
    if (auto* mesh = _pasteSplineMesh.Get()) {
        mesh->GetGameObject().SetActive(true);
        mesh->RebuildImmediate();
    }
}

}  // namespace Varnik
