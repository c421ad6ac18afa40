// One frame of the engine loop with N props (a static trigger volume and an animated, spinning
// view: N objects, N running tweens, N volumes), crossed by a moving sphere and 50 small moving
// spheres (the shape of a shoot stage).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/Memory.h"
#include "platform/analytics/NullSink.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/tween/Tweens.h"

namespace {

using namespace Engine;

// Turns a little every frame, as props do.
class Spinner : public Component {
public:
    uint8_t FrameCalls() const override { return UpdateCall; }
    void Update() override {
        GetTransform().SetLocalRotation(GetTransform().LocalRotation() * Math::Euler(0, 90 * Time::deltaTime(), 0));
    }
};

// Flies along z and wraps around, as bullets and the tube do; counts its trigger contacts.
class Mover : public Component {
public:
    float speed = 10;
    float length = 100;
    long contacts = 0;
    uint8_t FrameCalls() const override { return FixedUpdateCall; }
    void FixedUpdate() override {
        auto* body = GetComponent<Rigidbody>();
        Vector3 p = body->Position();
        p.z += speed * Time::fixedDeltaTime();
        if (p.z > length) p.z = 0;
        body->MovePosition(p);
    }
    void OnTriggerEnter(Collider&) override { ++contacts; }
    void OnTriggerStay(Collider&) override { ++contacts; }
};

struct World {
    MemoryKeyValueStore store;
    Analytics::NullSink sink;
    Runtime runtime{store, sink, 1};

    explicit World(int n) {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        const float spacing = 3.0f;
        for (int i = 0; i < n; ++i) {
            // As in a level: the prop's volume stays put, its view animates.
            auto* prop = GameObject::Create("Prop");
            Vector3 at((i % side) * spacing - side * spacing / 2, 0, (i / side) * spacing);
            prop->GetTransform().SetPosition(at);
            auto* box = prop->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->size = Vector3(1.0f);
            auto* view = GameObject::Create("View", prop);
            view->AddComponent<Spinner>();
            Tweens::DOLocalMove(view->GetTransform(), Vector3(0, 1, 0), 1.0f)
                ->SetLoops(-1, Tweens::LoopType::Yoyo)
                ->SetLink(*view);
        }
        const float length = side * spacing;
        AddMover(Vector3(0, 0, 0), 0.6f, 8.0f, length);
        for (int i = 0; i < 50; ++i)
            AddMover(Vector3((i % 10) * spacing - 5 * spacing, 0.2f, (i / 10) * length / 5), 0.1f, 30.0f, length);
        for (int i = 0; i < 30; ++i) runtime.Step(1.0f / 60.0f);  // past the first frame's Awake/Start work
    }

    void AddMover(Vector3 at, float radius, float speed, float length) {
        auto* object = GameObject::Create("Mover");
        object->GetTransform().SetPosition(at);
        auto* sphere = object->AddComponent<SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = radius;
        object->AddComponent<Rigidbody>()->isKinematic = true;
        auto* mover = object->AddComponent<Mover>();
        mover->speed = speed;
        mover->length = length;
    }
};

void BM_Frame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world(n);
    for (auto _ : state) world.runtime.Step(1.0f / 60.0f);
    // Frame time over N: the rate of N elements per second, inverted (printed in seconds).
    state.counters["per_element"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    Varnik::App::Memory::Configure();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
