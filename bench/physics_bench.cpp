// One physics step over a level-sized field of static trigger volumes, with the character's
// sphere running through it and 50 bullets in flight. Reported as per-step medians.
#include <benchmark/benchmark.h>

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
    float length = 0;
    float z = 0;

    Field(int volumes, int bulletCount) {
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

void BM_PhysicsStep(benchmark::State& state) {
    Field field(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) field.Step();
    state.counters["overlaps"] = double(field.physics.OverlapCount());
}

}  // namespace

BENCHMARK(BM_PhysicsStep)
    ->ArgsProduct({{100, 1000, 10000}, {0, 50}})
    ->ArgNames({"volumes", "bullets"})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
