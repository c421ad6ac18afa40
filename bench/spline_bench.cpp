// Spline queries on a 100-point track: Evaluate, Project (run every frame by many agents),
// Travel, and the rebuild after an edit; plus a spline mesh rebuild.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/spline/Spline.h"
#include "platform/render/SplineMesh.h"

using namespace Engine;

namespace {

// The members' order matters: the scope points at the scene, so it is built after it and ends
// before it. The scene is thus already current when the constructor body creates the object.
struct Track {
    Scene scene;
    Current<Scene>::Scope scope{&scene};
    Spline* spline = nullptr;
    SplineMesh* mesh = nullptr;

    explicit Track(size_t count = 100) {
        GameObject* go = GameObject::Create("Track");
        go->GetTransform().SetPosition({3, 0, 1});
        spline = go->AddComponent<Spline>();
        mesh = go->AddComponent<SplineMesh>();
        std::vector<SplinePoint> points;
        for (size_t i = 0; i < count; ++i) {
            // Points lie 4 apart along z, so 100 of them run from 0 to 396, swaying up to 6
            // sideways and 0.5 in height.
            const float z = float(i) * 4.0f;
            points.emplace_back(Vector3(6.0f * std::sin(z * 0.05f), 0.5f * std::sin(z * 0.11f), z));
        }
        spline->SetPoints(points, Space::Local);
        // Done during setup, so the timed loops do not include this first rebuild.
        spline->RebuildImmediate();
    }
};

void BM_Evaluate(benchmark::State& state) {
    Track t;
    double p = 0.0;
    SplineSample s;
    for (auto _ : state) {
        t.spline->Evaluate(p, s);
        benchmark::DoNotOptimize(s);
        // Steps of 0.0137 reach 1.0001 after 73 of them, so a lap ends with one query just past 1
        // before p returns to 0.
        p = p >= 1.0 ? 0.0 : p + 0.0137;
    }
}
BENCHMARK(BM_Evaluate);

void BM_Project(benchmark::State& state) {
    Track t;
    double p = 0.0;
    for (auto _ : state) {
        // The query point is moved off the curve by a fixed offset. Finding it costs an
        // EvaluatePosition, which is timed along with Project.
        const Vector3 near = t.spline->EvaluatePosition(p) + Vector3(1.5f, 0.3f, 0.0f);
        benchmark::DoNotOptimize(t.spline->Project(near));
        p = p >= 1.0 ? 0.0 : p + 0.0137;
    }
}
BENCHMARK(BM_Project);

void BM_Travel(benchmark::State& state) {
    Track t;
    double p = 0.0;
    for (auto _ : state) {
        // Each result is the next start, so the calls form a chain along the track.
        p = t.spline->Travel(p, 0.2f);
        if (p >= 1.0) p = 0.0;
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_Travel);

// An edit followed by RebuildImmediate, as when a strip's point is consumed.
void BM_EditAndRebuild(benchmark::State& state) {
    Track t;
    size_t i = 0;
    for (auto _ : state) {
        SplinePoint point = t.spline->GetPoint(i, Space::Local);
        // Flips between 0 and 1, so each edit really changes the point.
        point.size = point.size > 0 ? 0.0f : 1.0f;
        t.spline->SetPoint(i, point, Space::Local);
        t.spline->RebuildImmediate();
        // 7 shares no factor with 100, so the index goes 0, 7, ... 98, 5 and visits all 100 points
        // before repeating one.
        i = (i + 7) % t.spline->PointCount();
    }
}
BENCHMARK(BM_EditAndRebuild);

void BM_MeshRebuild(benchmark::State& state) {
    Track t;
    // Argument 0 measures the ribbon, 1 the tube.
    t.mesh->SetShape(state.range(0) ? SplineMesh::Shape::Tube : SplineMesh::Shape::Ribbon);
    for (auto _ : state) {
        t.mesh->Rebuild();
        benchmark::DoNotOptimize(t.mesh->GetMesh().positions.data());
    }
}
BENCHMARK(BM_MeshRebuild)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
