/*
 * Advances a TweenManager with fixed frame lengths and checks the values its tweens write and the
 * callbacks they fire. The fixture makes a scene and a manager current, so objects and tweens can
 * be created without being handed either one. Run then feeds equal scaled and unscaled steps to
 * the manager, which drives the tweens. Linear easing is set where a midway value should follow
 * directly from the elapsed time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

using namespace Engine;
using namespace Engine::Tweens;

namespace {

constexpr float Eps = 1e-4f;

class TweenTest : public ::testing::Test {
protected:
    // Advances in whole steps, so a length that is not a multiple of step is rounded up: 0.12 s at
    // 0.05 gives three updates. The small margin stops rounding error in t from adding an extra
    // one, so Run(1.0f) gives 20 updates and not 21.
    void Run(float seconds, float step = 0.05f) {
        for (float t = 0; t < seconds - 1e-5f; t += step) tweens.Update(step, step);
    }
    Transform& NewTransform(const char* name = "T", bool ui = false) {
        GameObject* go = ui ? GameObject::CreateUI(name) : GameObject::Create(name);
        return go->GetTransform();
    }

    Scene scene;
    // Members are destroyed in reverse order, so each scope goes before the object it points to,
    // and the manager goes before the scene that holds the tween targets.
    Current<Scene>::Scope sceneScope{&scene};
    TweenManager tweens;
    Current<TweenManager>::Scope tweenScope{&tweens};
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = Eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Gives the angle in degrees. A quaternion and its negative describe the same rotation, so the
// sign of the dot product is dropped. Rounding can push the dot slightly above 1, where acos would
// return NaN, hence the upper limit.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return 2.0f * std::acos(std::min(1.0f, d)) * Math::Rad2Deg;
}

}  // namespace

TEST(EaseTest, CurvesKeepTheirEndsAndShape) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    // The midpoints follow from the curve formulas: OutCubic is 1 - 0.5 * 0.5 * 0.5 = 0.875,
    // OutSine is the sine of 45 degrees, and OutBounce is already in its second, smaller bounce.
    const Case cases[] = {
        {Ease::Linear, 0.5f},    {Ease::InQuad, 0.25f},        {Ease::OutQuad, 0.75f},
        {Ease::InCubic, 0.125f}, {Ease::OutCubic, 0.875f},     {Ease::OutSine, std::sqrt(0.5f)},
        {Ease::InOutQuad, 0.5f}, {Ease::OutBounce, 0.765625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // Both ends are compared exactly, because a curve that stopped just short of 1 would leave
        // a finished tween slightly off its target.
        EXPECT_EQ(Evaluate(c.ease, 0), 0);
        EXPECT_EQ(Evaluate(c.ease, 1), 1);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
    }
    // OutBack overshoots; OutFlash rises, flashes back toward the start, and lands on 1.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
    float peak = Evaluate(Ease::OutFlash, 0.2f), dip = Evaluate(Ease::OutFlash, 0.4f);
    EXPECT_GT(peak, 0.9f);
    EXPECT_LT(dip, peak - 0.3f);
    EXPECT_EQ(Evaluate(Ease::OutFlash, 1), 1);
}

TEST_F(TweenTest, EveryKindReachesItsEndValue) {
    auto* parent = GameObject::Create("Parent");
    // The offset parent separates world from local moves: the same target {1, 2, 3} ends at world
    // x 1 for DOMove but at 101 for DOLocalMove.
    parent->GetTransform().SetPosition({100, 0, 0});
    Transform& t = GameObject::Create("Child", parent)->GetTransform();
    Transform& rect = NewTransform("Rect", true);
    auto* group = rect.GetGameObject().AddComponent<UI::CanvasGroup>();
    float value = 0;
    Vector2 v2(0.0f);

    struct Case {
        std::string name;
        std::function<TweenPtr()> make;
        std::function<void()> check;
    };
    // Each case holds a function that makes the tween, not the tween itself. Making one registers
    // it with the manager, so building them all here would let them run together and fight over
    // the same transform.
    const std::vector<Case> cases = {
        {"DOMove",
         [&] {
             return DOMove(t, {1, 2, 3}, 1);
         },
         [&] {
             ExpectNear(t.Position(), {1, 2, 3});
         }},
        {"DOLocalMove",
         [&] {
             return DOLocalMove(t, {1, 2, 3}, 1);
         },
         [&] {
             ExpectNear(t.Position(), {101, 2, 3});
         }},
        {"DOMoveY", [&] { return DOMoveY(t, 7, 1); }, [&] { EXPECT_NEAR(t.Position().y, 7, Eps); }},
        {"DOLocalMoveZ", [&] { return DOLocalMoveZ(t, -4, 1); }, [&] { EXPECT_NEAR(t.LocalPosition().z, -4, Eps); }},
        {"DOScale", [&] { return DOScale(t, 3.0f, 1); },
         [&] {
             ExpectNear(t.LocalScale(), {3, 3, 3});
         }},
        {"DORotateQuaternion", [&] { return DORotateQuaternion(t, Math::Euler(0, 90, 0), 1); },
         [&] { EXPECT_LT(AngleBetween(t.Rotation(), Math::Euler(0, 90, 0)), 0.01f); }},
        {"DOLocalRotate",
         [&] {
             return DOLocalRotate(t, {90, 180, 0}, 1);
         },
         [&] { EXPECT_LT(AngleBetween(t.LocalRotation(), Math::Euler(90, 180, 0)), 0.01f); }},
        {"DOJump",
         [&] {
             return DOJump(t, {4, 0, 8}, 2, 1, 1);
         },
         [&] {
             ExpectNear(t.Position(), {4, 0, 8});
         }},
        {"DOAnchorPos",
         [&] {
             return DOAnchorPos(*rect.GetGameObject().GetRectTransform(), {5, -5}, 1);
         },
         [&] { EXPECT_EQ(rect.GetGameObject().GetRectTransform()->anchoredPosition, Vector2(5, -5)); }},
        {"DOFade", [&] { return DOFade(*group, 0.25f, 1); }, [&] { EXPECT_NEAR(group->alpha, 0.25f, Eps); }},
        {"To", [&] { return To<Vector2>([&] { return v2; }, [&](const Vector2& v) { v2 = v; }, Vector2(2, 3), 1); },
         [&] { EXPECT_EQ(v2, Vector2(2, 3)); }},
        {"DOVirtualFloat", [&] { return DOVirtualFloat(10, 20, 1, [&](float v) { value = v; }); },
         [&] { EXPECT_EQ(value, 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one transform, so it is reset before each tween is made. Otherwise a
        // case could start at the end value left by an earlier one and pass without moving.
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalRotation(Math::Identity());
        t.SetLocalScale({1, 1, 1});
        bool completed = false;
        TweenPtr tween = c.make()->OnComplete([&] { completed = true; });
        // Nineteen steps of 0.05 s stop just short of the 1 s duration. The next two steps pass
        // it, so completion is caught neither early nor late.
        Run(0.95f);
        EXPECT_FALSE(completed);
        Run(0.1f);
        EXPECT_TRUE(completed);
        EXPECT_FALSE(tween->IsActive());
        c.check();
    }
}

TEST_F(TweenTest, EasingShapesTheWayAndOutQuadIsTheDefault) {
    Transform& a = NewTransform("A");
    Transform& b = NewTransform("B");
    DOMoveX(a, 10, 1);
    DOMoveX(b, 10, 1)->SetEase(Ease::Linear);
    Run(0.5f);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, so the tween without an explicit ease has
    // covered 7.5 of 10 units.
    EXPECT_NEAR(a.Position().x, 7.5f, Eps);
    EXPECT_NEAR(b.Position().x, 5.0f, Eps);
}

TEST_F(TweenTest, StartValuesAreCapturedAfterTheDelayAndRelativeAddsToThem) {
    Transform& t = NewTransform();
    DOMoveX(t, 10, 1)->SetDelay(1)->SetEase(Ease::Linear);
    Transform& r = NewTransform("R");
    r.SetPosition({1, 1, 1});
    DOMove(r, {0, 2, 0}, 1)->SetRelative()->SetEase(Ease::Linear);
    Run(0.5f);
    t.SetPosition({6, 0, 0});  // moved by someone else while the tween waits
    // The clock now stands at 1.5 s, half a second past the delay. Starting from the captured 6,
    // the tween is halfway to 10, at 8. The relative move has finished at its start plus the
    // offset: {1, 1, 1} + {0, 2, 0}.
    Run(1.0f);
    EXPECT_NEAR(t.Position().x, 8.0f, Eps);
    ExpectNear(r.Position(), {1, 3, 1});
}

TEST_F(TweenTest, FastBeyond360TurnsTheFullAmount) {
    Transform& beyond = NewTransform("Beyond");
    Transform& fast = NewTransform("Fast");
    DOLocalRotate(beyond, {0, 0, 720}, 1, RotateMode::FastBeyond360)->SetEase(Ease::Linear);
    // Fast takes the short way, and 720 degrees is the same orientation as 0, so this transform
    // does not turn at all.
    DOLocalRotate(fast, {0, 0, 720}, 1, RotateMode::Fast)->SetEase(Ease::Linear);
    Run(0.25f);
    // A quarter of two turns is half a turn: right points left.
    ExpectNear(beyond.LocalRotation() * Math::Right(), {-1, 0, 0});
    ExpectNear(fast.LocalRotation() * Math::Right(), {1, 0, 0});
    // One step of 0.125 s lands exactly on 0.375, which the default 0.05 step would miss. There
    // 0.375 * 720 = 270 degrees, so right points down.
    Run(0.125f, 0.125f);
    ExpectNear(beyond.LocalRotation() * Math::Right(), {0, -1, 0});
    Run(0.7f);
    ExpectNear(beyond.LocalRotation() * Math::Right(), {1, 0, 0});
}

TEST_F(TweenTest, PunchesAndShakesEndWhereTheyStarted) {
    Transform& t = NewTransform();
    struct Case {
        const char* name;
        std::function<TweenPtr()> make;
    };
    const Case cases[] = {
        {"DOPunchScale",
         [&] {
             return DOPunchScale(t, {0, 0.2f, 0}, 0.5f, 3, 1);
         }},
        {"DOPunchPosition",
         [&] {
             return DOPunchPosition(t, {1, 0, 0}, 1);
         }},
        {"DOShakePosition", [&] { return DOShakePosition(t, 1, 2.0f, 10, 90); }},
        {"DOShakeRotation", [&] { return DOShakeRotation(t, 1, 30.0f); }},
        {"DOShakeScale", [&] { return DOShakeScale(t, 1, 0.5f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.SetLocalPosition({1, 2, 3});
        t.SetLocalRotation(Math::Euler(0, 30, 0));
        t.SetLocalScale({2, 2, 2});
        TweenPtr tween = c.make()->SetEase(Ease::Linear);
        float moved = 0;
        // One measure serves all the cases: it keeps the largest offset seen in position, scale or
        // rotation, and the channels a case leaves alone add next to nothing. Angles are divided
        // by 30 to bring them to a size similar to the others. Without this check, a tween that
        // did nothing would also end where it started.
        tween->OnUpdate([&] {
            moved = std::max({moved, glm::length(t.LocalPosition() - Vector3(1, 2, 3)),
                              glm::length(t.LocalScale() - Vector3(2, 2, 2)),
                              AngleBetween(t.LocalRotation(), Math::Euler(0, 30, 0)) / 30.0f});
        });
        // Short steps sample the swings finely enough to catch a peak, and 1.05 s outlasts the
        // longest case.
        Run(1.05f, 0.01f);
        EXPECT_GT(moved, 0.05f);
        EXPECT_FALSE(tween->IsActive());
        ExpectNear(t.LocalPosition(), {1, 2, 3});
        ExpectNear(t.LocalScale(), {2, 2, 2});
        EXPECT_LT(AngleBetween(t.LocalRotation(), Math::Euler(0, 30, 0)), 0.01f);
    }
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        int loops;
        float at;
        float expected;
        bool done;
    };
    // Each pass takes 1 s over 10 units. At 1.25 s the second pass is a quarter done: Restart is
    // at 2.5, while Yoyo is on its way back at 7.5. Incremental starts its second pass from 10, so
    // it is at 15 after 1.5 s. A count of -1 repeats without end, and at 4.25 s the fifth pass
    // runs forward again.
    const Case cases[] = {
        {LoopType::Restart, 3, 1.25f, 2.5f, false},  {LoopType::Restart, 3, 3.0f, 10, true},
        {LoopType::Yoyo, 2, 1.25f, 7.5f, false},     {LoopType::Yoyo, 2, 2.0f, 0, true},
        {LoopType::Incremental, 2, 1.5f, 15, false}, {LoopType::Incremental, 2, 2.5f, 20, true},
        {LoopType::Yoyo, -1, 4.25f, 2.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " x" << c.loops << " at " << c.at);
        Transform& t = NewTransform();
        int completed = 0;
        TweenPtr tween =
            DOMoveX(t, 10, 1)->SetEase(Ease::Linear)->SetLoops(c.loops, c.type)->OnComplete([&] { ++completed; });
        Run(c.at);
        EXPECT_NEAR(t.Position().x, c.expected, 1e-3f);
        // OnComplete fires once for the whole run, not once per loop.
        EXPECT_EQ(completed, c.done ? 1 : 0);
        EXPECT_EQ(tween->IsActive(), !c.done);
        // A case that is still running holds a callback that refers to this iteration's counter,
        // so the tween must be stopped before the counter goes out of scope.
        tween->Kill();
    }
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillCompleteJumpsToTheEnd) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> stop;
        float expectedX;
        int completes;
    };
    // All three stops fire OnKill once, but only the last two jump to the end value and fire
    // OnComplete.
    const Case cases[] = {
        {"Kill", [](Tween& tw) { tw.Kill(); }, 5, 0},
        {"Kill(complete)", [](Tween& tw) { tw.Kill(true); }, 10, 1},
        {"Complete", [](Tween& tw) { tw.Complete(); }, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = NewTransform();
        int completes = 0, kills = 0;
        TweenPtr tween =
            DOMoveX(t, 10, 1)->SetEase(Ease::Linear)->OnComplete([&] { ++completes; })->OnKill([&] { ++kills; });
        Run(0.5f);
        c.stop(*tween);
        c.stop(*tween);  // a second stop is harmless
        Run(1.0f);
        EXPECT_NEAR(t.Position().x, c.expectedX, Eps);
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(tween->IsActive());
        EXPECT_EQ(tween->IsComplete(), c.completes == 1);
    }
}

TEST_F(TweenTest, CompletingATweenThatHasNotStartedCapturesItsStartFirst) {
    Transform& t = NewTransform();
    t.SetLocalScale({2, 2, 2});
    // The delay keeps the punch from starting, so it has not yet read the scale it must return to.
    // Complete has to capture {2, 2, 2} first, or there would be no proper value to end on.
    TweenPtr punch = DOPunchScale(t, {1, 1, 1}, 1)->SetDelay(5);
    punch->Complete();
    ExpectNear(t.LocalScale(), {2, 2, 2});
    EXPECT_TRUE(punch->IsComplete());
}

TEST_F(TweenTest, ADestroyedTargetOrLinkKillsTheTween) {
    Transform& target = NewTransform("Target");
    GameObject* owner = GameObject::Create("Owner");
    float value = 0;
    int kills = 0;
    TweenPtr onTarget = DOMoveX(target, 10, 1)->OnKill([&] { ++kills; });
    // A virtual tween has no target object of its own, so SetLink ties its life to the owner.
    TweenPtr linked = DOVirtualFloat(0, 1, 1, [&](float v) { value = v; })->SetLink(*owner)->OnKill([&] { ++kills; });
    Run(0.2f);
    Destroy(&target.GetGameObject());
    Destroy(owner);
    // Destroy only marks the objects, and the flush removes them. The value is read after that, so
    // a later write by the linked tween would show up as a difference.
    scene.FlushDestroyed();
    float before = value;
    Run(1.0f);
    EXPECT_FALSE(onTarget->IsActive());
    EXPECT_FALSE(linked->IsActive());
    EXPECT_FALSE(onTarget->IsComplete());
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(value, before);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeIsStopped) {
    Transform& scaled = NewTransform("Scaled");
    Transform& unscaled = NewTransform("Unscaled");
    DOMoveX(scaled, 10, 1)->SetEase(Ease::Linear);
    DOMoveX(unscaled, 10, 1)->SetEase(Ease::Linear)->SetUpdate(true);
    // The first argument is scaled time and the second unscaled. Five frames of 0.1 s bring the
    // unscaled tween to 5 while the other stays at 0.
    for (int i = 0; i < 5; ++i) tweens.Update(0, 0.1f);  // time scale 0
    EXPECT_EQ(scaled.Position().x, 0);
    EXPECT_NEAR(unscaled.Position().x, 5, Eps);
}

TEST_F(TweenTest, SequencePlacesStepsOnOneTimeline) {
    Transform& a = NewTransform("A");
    Transform& b = NewTransform("B");
    Transform& c = NewTransform("C");
    std::vector<std::string> log;
    float now = 0;
    // Append places a step at the current end, Join starts it together with the step before, and
    // Insert uses an absolute time without moving the end. This gives a on 0 to 1 and 1 to 2, b on
    // 0 to 1 and c on 0.5 to 1.5. The closing interval stretches the total to 2.5 s.
    auto seq = Sequence::Create()
                   ->Append(DOMoveX(a, 10, 1)->SetEase(Ease::Linear))
                   ->Join(DOMoveX(b, 10, 1)->SetEase(Ease::Linear))
                   ->AppendCallback([&] { log.push_back("callback@" + std::to_string(now)); })
                   ->Append(DOMoveX(a, 20, 1)->SetEase(Ease::Linear))  // starts from 10, where the first left it
                   ->Insert(0.5f, DOMoveX(c, 10, 1)->SetEase(Ease::Linear))
                   ->InsertCallback(0.25f, [&] { log.push_back("insert@" + std::to_string(now)); })
                   ->AppendInterval(0.5f)
                   ->OnComplete([&] { log.push_back("complete@" + std::to_string(now)); });
    EXPECT_FLOAT_EQ(seq->Duration(), 2.5f);
    EXPECT_EQ(tweens.ActiveCount(), 1u);  // the steps are driven by the sequence

    auto advance = [&](float seconds) {
        // Steps of 0.25 s are exact in binary, so the logged times carry no rounding error. The
        // clock moves before the update, so a callback logs the time at the end of its frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.25f)); ++i) {
            now += 0.25f;
            tweens.Update(0.25f, 0.25f);
        }
    };
    advance(0.5f);
    EXPECT_NEAR(a.Position().x, 5, Eps);
    EXPECT_NEAR(b.Position().x, 5, Eps);
    EXPECT_EQ(c.Position().x, 0);
    advance(1.0f);
    EXPECT_NEAR(a.Position().x, 15, Eps);
    EXPECT_NEAR(b.Position().x, 10, Eps);
    EXPECT_NEAR(c.Position().x, 10, Eps);
    advance(0.5f);
    EXPECT_NEAR(a.Position().x, 20, Eps);
    // The moves are over at 2 s, but the trailing interval keeps the sequence alive for another
    // 0.5 s.
    EXPECT_TRUE(seq->IsActive());
    advance(0.5f);
    EXPECT_FALSE(seq->IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"insert@0.250000", "callback@1.000000", "complete@2.500000"}));
}

TEST_F(TweenTest, SequenceEaseBendsTheWholeTimelineAndLoopsRewind) {
    Transform& t = NewTransform();
    auto seq = Sequence::Create()
                   ->Append(DOMoveX(t, 10, 1)->SetEase(Ease::Linear))
                   ->Append(DOMoveX(t, 0, 1)->SetEase(Ease::Linear))
                   ->SetEase(Ease::InQuad)
                   ->SetLoops(2);
    Run(1.0f, 0.25f);
    EXPECT_NEAR(t.Position().x, 5, Eps);  // InQuad(0.5) = 0.25 of 2 s: halfway through the first step
    Run(1.0f, 0.25f);
    EXPECT_NEAR(t.Position().x, 0, Eps);
    // A quarter into the second loop InQuad gives 0.25 * 0.25 = 0.0625, which is 0.125 s of the 2
    // s timeline and so 1.25 units into the first move.
    Run(0.5f, 0.25f);
    EXPECT_NEAR(t.Position().x, 1.25f, Eps);  // the second loop replays from the captured starts
    Run(1.5f, 0.25f);
    EXPECT_FALSE(seq->IsActive());
    EXPECT_NEAR(t.Position().x, 0, Eps);
}

TEST_F(TweenTest, KillingASequenceKillsItsStepsAndCompletingRunsThemToTheEnd) {
    Transform& a = NewTransform("A");
    Transform& b = NewTransform("B");
    int calls = 0;
    auto killed = Sequence::Create()->Append(DOMoveX(a, 10, 1))->AppendCallback([&] { ++calls; });
    TweenPtr step = DOMoveX(b, 10, 1);
    auto completed = Sequence::Create()->Append(step)->AppendCallback([&] { ++calls; });
    Run(0.5f);
    float aAt = a.Position().x;
    killed->Kill();
    // Completing the sequence carries its move to 10 and still runs the callback behind it. The
    // plain kill above skips its own callback, so calls ends at 1.
    completed->Kill(true);
    Run(1.0f);
    EXPECT_EQ(a.Position().x, aAt);
    EXPECT_NEAR(b.Position().x, 10, Eps);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(step->IsActive());
    // A step that has already finished with its sequence cannot be placed in another one, and
    // Append reports this by throwing.
    EXPECT_THROW(Sequence::Create()->Append(step), InvalidOperationException);
}

TEST_F(TweenTest, ManagerDropsFinishedTweensAndStartsNewOnesNextFrame) {
    std::vector<float> values(1000, 0.0f);
    // Odd entries last 0.5 s and even ones 2 s, so after one second 500 tweens are done and 500
    // still run. Mixing them makes the manager drop entries from all over its list.
    for (size_t i = 0; i < values.size(); ++i)
        DOVirtualFloat(0, 1, i % 2 ? 0.5f : 2.0f, [&values, i](float v) { values[i] = v; });
    int chained = 0;
    DOVirtualFloat(0, 1, 0.1f, nullptr)->OnComplete([&] {
        // This tween is created inside a completion callback, while the manager is in the middle
        // of an update, so adding to the list must not disturb the pass in progress.
        DOVirtualFloat(0, 1, 0.1f, nullptr)->OnComplete([&] { ++chained; });
    });
    EXPECT_EQ(tweens.ActiveCount(), 1001u);
    Run(1.0f, 0.1f);
    EXPECT_EQ(tweens.ActiveCount(), 500u);
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(values[1], 1.0f);
    EXPECT_LT(values[0], 1.0f);
    // Killing with completion writes the end values at once, so values[0] reaches 1 without
    // another update.
    EXPECT_EQ(tweens.KillAll(true), 500);
    EXPECT_EQ(values[0], 1.0f);
    Run(0.1f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(TweenManagerTest, CreatingATweenNeedsAnInstalledManager) {
    // Makes no manager current, so creation itself throws and does not return a tween that nothing
    // would ever advance.
    Current<TweenManager>::Scope none{nullptr};
    EXPECT_THROW(DOVirtualFloat(0, 1, 1, nullptr), InvalidOperationException);
}
