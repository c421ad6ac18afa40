// One TweenManager::Update with N running tweens: float tweens, and transform moves.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

using namespace Engine;
using namespace Engine::Tweens;

static void BM_UpdateFloatTweens(benchmark::State& state) {
    TweenManager tweens;
    // The tween calls below take no manager, so this one is made current before them.
    Current<TweenManager>::Scope scope{&tweens};
    std::vector<float> values(static_cast<size_t>(state.range(0)), 0.0f);
    // The callbacks hold references into the vector, so it gets its full size first and must not
    // grow while the tweens run. Endless loops keep the number of running tweens constant over the
    // whole measurement.
    for (auto& v : values)
        To<float>([&v] { return v; }, [&v](const float& x) { v = x; }, 1.0f, 1.0f)->SetLoops(-1, LoopType::Yoyo);
    for (auto _ : state) {
        tweens.Update(1.0f / 60, 1.0f / 60);
        benchmark::DoNotOptimize(values.data());
    }
    // Counts one item per tween per update, so rates for 1000 and 10000 tweens can be compared.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateFloatTweens)->Arg(1000)->Arg(10000);

static void BM_UpdateMoves(benchmark::State& state) {
    Scene scene;
    Current<Scene>::Scope sceneScope{&scene};
    TweenManager tweens;
    Current<TweenManager>::Scope scope{&tweens};
    for (int i = 0; i < state.range(0); ++i) {
        Transform& t = GameObject::Create("T")->GetTransform();
        DOMove(t, {1, 2, 3}, 1.0f)->SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) tweens.Update(1.0f / 60, 1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateMoves)->Arg(1000)->Arg(10000);

// Short tweens finishing and being replaced every frame: the cost of dropping dead ones.
static void BM_ChurnOneTenthPerFrame(benchmark::State& state) {
    TweenManager tweens;
    Current<TweenManager>::Scope scope{&tweens};
    const int n = static_cast<int>(state.range(0));
    // Durations run from 0.1 to 1.0 in ten equal groups, so with 10000 tweens about 1000 end on
    // each 0.1 step instead of all at once.
    for (int i = 0; i < n; ++i) DOVirtualFloat(0, 1, 0.1f * static_cast<float>(i % 10 + 1), nullptr);
    for (auto _ : state) {
        tweens.Update(0.1f, 0.1f);
        state.PauseTiming();
        // Refills to n with the clock paused, so creation is not timed. A replacement lasts ten
        // updates, which keeps the groups staggered.
        for (size_t i = tweens.ActiveCount(); i < static_cast<size_t>(n); ++i) DOVirtualFloat(0, 1, 1.0f, nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChurnOneTenthPerFrame)->Arg(10000);

BENCHMARK_MAIN();
