/*
 * Checks the link between tweens and disposables: disposing the handle kills the tween, and a flag
 * decides whether it first jumps to its end. Time moves only when a test calls Update on its own
 * manager, so each tween stops at an exact point.
 */
#include <gtest/gtest.h>

#include "framework/tweens/TweenExtensions.h"
#include "platform/rx/Disposable.h"
#include "platform/tween/Tweens.h"

using namespace Engine;
using namespace Engine::Tweens;
using Oskel::TweenExtensions;

namespace {

// Making this manager current lets tweens created by the free functions be advanced by it. The
// scope is declared second, so it ends before the manager is destroyed.
class TweenDisposableTest : public ::testing::Test {
protected:
    TweenManager tweens;
    Current<TweenManager>::Scope scope{&tweens};
};

}  // namespace

// Half of a linear one-second run from 0 to 10 gives 5. Clearing then either leaves the value at
// 5, or moves it to 10 and reports completion. The tween is killed exactly once either way.
TEST_F(TweenDisposableTest, ClearingTheCompositeKillsAndCompletesOnlyWhenAsked) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        float value = 0;
        int completes = 0, kills = 0;
        Rx::CompositeDisposable composite;
        TweenPtr tween = DOVirtualFloat(0, 10, 1, [&](float v) { value = v; })
                             ->SetEase(Ease::Linear)
                             ->OnComplete([&] { ++completes; })
                             ->OnKill([&] { ++kills; });
        TweenExtensions::AddTo(tween, composite, complete);
        tweens.Update(0.5f, 0.5f);
        composite.Clear();
        // More than enough time to finish, so a tween that had survived the clear would move on to
        // 10.
        tweens.Update(1, 1);
        EXPECT_FLOAT_EQ(value, complete ? 10 : 5);
        EXPECT_EQ(completes, complete ? 1 : 0);
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(tween->IsActive());
    }
}

TEST_F(TweenDisposableTest, DisposingTwiceOrAfterTheTweenEndedIsHarmless) {
    int kills = 0;
    TweenPtr tween = DOVirtualFloat(0, 1, 1, nullptr)->OnKill([&] { ++kills; });
    Rx::DisposablePtr disposable = TweenExtensions::ToDisposable(tween);
    disposable->Dispose();
    disposable->Dispose();
    EXPECT_EQ(kills, 1);

    TweenPtr finished = DOVirtualFloat(0, 1, 0.1f, nullptr)->OnKill([&] { ++kills; });
    Rx::CompositeDisposable composite;
    Rx::ICollectionOfDisposables& container = composite;
    TweenExtensions::AddTo(finished, container, true);
    // The 0.1-second tween ends here and reports its kill, the second in total. Disposing its
    // handle afterwards must not add a third.
    tweens.Update(1, 1);
    composite.Dispose();
    EXPECT_EQ(kills, 2);
}
