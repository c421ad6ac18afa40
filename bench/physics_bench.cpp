// One physics step over a level-sized field of static trigger volumes, with the character's
// sphere running through it and 50 bullets in flight, on each backend the build has: Bullet's
// broadphase and our own grid. Reported as per-step medians of the repetitions, then side by side
// with the ratio (grid time over Bullet time: under 1 means the grid is faster). A third argument
// sets how many of the volumes are props that sway across the track every step (saws, moving
// teeth), which makes both backends re-file them.
//
//   ./build/physics_bench [--benchmark_repetitions=N] [other Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/physics/PhysicsComponents.h"
#include "platform/scene/Scene.h"

using namespace Engine;

namespace {

struct Field {
    Scene scene;
    Current<Scene>::Scope sceneScope{&scene};
    PhysicsWorld physics;
    Current<PhysicsWorld>::Scope physicsScope{&physics};
    Rigidbody* character = nullptr;
    std::vector<Rigidbody*> bullets;
    std::vector<Transform*> swaying;
    float length = 0;
    float z = 0;
    int steps = 0;

    Field(PhysicsWorld::Backend backend, int volumes, int bulletCount, int movingProps) : physics(backend) {
        // Volumes along a track 7 wide, two per metre of track, like strips, teeth and gates.
        length = volumes * 0.5f;
        GameObject* level = GameObject::Create("Level");
        for (int i = 0; i < volumes; ++i) {
            GameObject* go = GameObject::Create("Volume", level);
            go->GetTransform().SetLocalPosition({float((i * 37) % 7) - 3.0f, 0, i * 0.5f});
            if (i % 2) {
                auto* box = go->AddComponent<BoxCollider>();
                box->size = {1, 1, 0.4f};
                box->isTrigger = true;
            } else {
                auto* sphere = go->AddComponent<SphereCollider>();
                sphere->radius = 0.3f;
                sphere->isTrigger = true;
            }
            // Spread over the track, one every volumes / movingProps.
            if (movingProps > 0 && i % std::max(1, volumes / movingProps) == 0 && int(swaying.size()) < movingProps)
                swaying.push_back(&go->GetTransform());
        }
        character = Body("Character", 0.5f);
        for (int i = 0; i < bulletCount; ++i) bullets.push_back(Body("Bullet", 0.1f));
        // Bullet rebalances its tree over the first hundred steps after a level is built;
        // measure the steady state that the rest of the level runs in.
        for (int i = 0; i < 200; ++i) Step();
    }

    Rigidbody* Body(const char* name, float radius) {
        GameObject* go = GameObject::Create(name);
        auto* body = go->AddComponent<Rigidbody>();
        body->isKinematic = true;
        auto* sphere = go->AddComponent<SphereCollider>();
        sphere->radius = radius;
        sphere->isTrigger = true;
        return body;
    }

    void Step() {
        z += 0.2f;  // 10 m/s at 50 steps a second
        ++steps;
        for (size_t i = 0; i < swaying.size(); ++i) {
            Vector3 p = swaying[i]->LocalPosition();
            p.x = 3.0f * std::sin(0.05f * float(steps) + float(i));
            swaying[i]->SetLocalPosition(p);
        }
        if (z > length) z = 0;
        character->MovePosition({0, 0.5f, z});
        // Bullets spread over the 15 m ahead of the character, fanned across the track.
        for (size_t i = 0; i < bullets.size(); ++i) {
            float ahead = float((i * 0.3f) + z * 3.0f);
            ahead -= 15.0f * float(int(ahead / 15.0f));
            bullets[i]->MovePosition({float(int(i % 7)) - 3.0f, 0.5f, z + ahead});
        }
        physics.Step();
    }
};

const char* Name(PhysicsWorld::Backend backend) {
    return backend == PhysicsWorld::Backend::Bullet ? "Bullet" : "Triggers";
}

void PhysicsStep(benchmark::State& state, PhysicsWorld::Backend backend) {
    Field field(backend, int(state.range(0)), int(state.range(1)), int(state.range(2)));
    for (auto _ : state) field.Step();
    state.counters["overlaps"] = double(field.physics.OverlapCount());
}

// Keeps the medians for the table at the end, keyed by (volumes, bullets) and backend.
class MedianTable : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.aggregate_name != "median") continue;
            // "PhysicsStep/<backend>", arguments "volumes:V/bullets:B/moving:M"
            std::string name = run.run_name.function_name;
            std::string backend = name.substr(name.find('/') + 1);
            // CPU time: the machine is shared, and a step runs on one thread.
            medians[run.run_name.args][backend] = run.GetAdjustedCPUTime();
        }
    }
    void PrintRatios() const {
        std::printf("\nper-step median CPU time, microseconds\n%-36s %10s %10s %7s\n", "field", "Bullet", "Triggers",
                    "ratio");
        for (const auto& [args, times] : medians) {
            auto bullet = times.find("Bullet"), grid = times.find("Triggers");
            if (bullet == times.end() || grid == times.end()) continue;
            std::printf("%-36s %10.2f %10.2f %7.2f\n", args.c_str(), bullet->second, grid->second,
                        grid->second / bullet->second);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> medians;
};

}  // namespace

int main(int argc, char** argv) {
    for (auto backend : {PhysicsWorld::Backend::Bullet, PhysicsWorld::Backend::Triggers}) {
        if (!PhysicsWorld::Has(backend)) continue;
        benchmark::RegisterBenchmark((std::string("PhysicsStep/") + Name(backend)).c_str(), PhysicsStep, backend)
            ->ArgsProduct({{100, 1000, 10000}, {0, 50}, {0, 100}})
            ->ArgNames({"volumes", "bullets", "moving"})
            ->Unit(benchmark::kMicrosecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianTable table;
    benchmark::RunSpecifiedBenchmarks(&table);
    table.PrintRatios();
    benchmark::Shutdown();
}
