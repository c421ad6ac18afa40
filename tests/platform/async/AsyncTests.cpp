/*
 * Exercises coroutine tasks driven by a frame scheduler. A task runs at once up to its first wait,
 * then the scheduler or a tween resumes it, and its result or exception goes to the awaiting
 * coroutine, or to a global handler if the task was forgotten. The fixture installs a current
 * scheduler and tween manager, and tests advance time by hand, mostly in quarter-second frames
 * that floats represent exactly. A shared counter of live frames shows when coroutine state is
 * freed.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/Async.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tweens.h"

using namespace Engine;
using namespace Engine::Async;
using Engine::Tweens::TweenManager;

namespace {

// Counts live coroutine frames through a local that dies with its frame.
struct FrameProbe {
    int* live;
    explicit FrameProbe(int* counter) : live(counter) { ++*live; }
    ~FrameProbe() { --*live; }
};

class AsyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Rethrowing is the way to get at the message, as an exception_ptr gives no direct access
        // to the exception.
        SetUnobservedExceptionHandler([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                unobserved.push_back(ex.what());
            }
        });
    }
    // The handler captures the fixture, so it must be gone before the fixture is destroyed.
    void TearDown() override { SetUnobservedExceptionHandler(nullptr); }

    // The scheduler goes first, so a coroutine resumed by a tween in this frame has its next
    // scheduler wait served no earlier than the following frame.
    void Frame(float scaled = 0.25f, float unscaled = 0.25f) {
        scheduler.Update(scaled, unscaled);
        tweens.Update(scaled, unscaled);
    }

    std::vector<std::string> unobserved;
    // Declared above tweens and scheduler so that it outlives them: frames freed on their
    // destruction still decrement it.
    int live = 0;
    TweenManager tweens;
    Current<TweenManager>::Scope tweenScope{&tweens};
    Scheduler scheduler;
    Current<Scheduler>::Scope schedulerScope{&scheduler};
};

// The frame stores references, not copies, so the caller's log and counter must outlive the task.
Task<> Steps(std::vector<std::string>& log, int& live) {
    FrameProbe probe(&live);
    log.push_back("start");
    co_await NextFrame();
    log.push_back("next frame");
    co_await Delay(1.0f);
    log.push_back("after delay");
}

Task<int> Twice(int value) {
    co_await NextFrame();
    co_return value * 2;
}

// Takes two frames: Twice(2) gives 4 on the first, Twice(3) starts within that same frame and
// gives 6 on the second, for a sum of 10.
Task<int> Sum() {
    int a = co_await Twice(2);
    int b = co_await Twice(3);
    co_return a + b;
}

// The co_await makes this a coroutine even when wait is false, so the exception lands in the task
// instead of escaping from the call.
Task<> Fail(const char* message, bool wait) {
    if (wait) co_await NextFrame();
    throw std::runtime_error(message);
}

}  // namespace

TEST_F(AsyncTest, TasksStartEagerlyAndDelaysResumeOnTheFirstFrameAtOrAfterTheirTime) {
    std::vector<std::string> log;
    Task<> task = Steps(log, live);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    EXPECT_FALSE(task.IsCompleted());
    Frame();
    EXPECT_EQ(log.back(), "next frame");
    // The delay began during the first frame, so these three frames bring it to only 0.75 s of its
    // 1 s.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(log.size(), 2u);
    Frame();  // four frames of 0.25 s
    EXPECT_EQ(log.back(), "after delay");
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(live, 0);  // the frame is gone although the handle is still held
}

TEST_F(AsyncTest, ScaledDelaysHoldWhileTimeIsStoppedAndUnscaledOnesDoNot) {
    int scaledDone = 0, unscaledDone = 0;
    auto waitScaled = [&]() -> Task<> {
        co_await Delay(0.5f);
        ++scaledDone;
    };
    auto waitUnscaled = [&]() -> Task<> {
        co_await DelayUnscaled(0.5f);
        ++unscaledDone;
    };
    Task<> a = waitScaled(), b = waitUnscaled();
    // Unscaled time reaches 1 s here, well past the 0.5 s delay, while scaled time stays at 0.
    for (int i = 0; i < 4; ++i) Frame(0, 0.25f);
    EXPECT_EQ(scaledDone, 0);
    EXPECT_EQ(unscaledDone, 1);
    Frame(0.5f, 0.5f);
    EXPECT_EQ(scaledDone, 1);
}

TEST_F(AsyncTest, AwaitingTasksPassesResultsAndFailures) {
    Task<int> sum = Sum();
    EXPECT_FALSE(sum.IsCompleted());
    Frame();
    Frame();
    ASSERT_TRUE(sum.IsCompleted());
    EXPECT_EQ(sum.GetResult(), 10);

    std::string caught;
    auto catcher = [&]() -> Task<> {
        try {
            co_await Fail("boom", true);
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    };
    Task<> c = catcher();
    Frame();
    EXPECT_EQ(caught, "boom");
    EXPECT_TRUE(unobserved.empty());  // it was observed by the awaiter
}

TEST_F(AsyncTest, ForgottenFailuresGoToTheHandlerOnce) {
    // This task has already failed when Forget receives it, so the handler runs without waiting
    // for a frame.
    Forget(Fail("at once", false));
    Forget(Fail("later", true));
    EXPECT_EQ(unobserved, (std::vector<std::string>{"at once"}));
    Frame();
    EXPECT_EQ(unobserved, (std::vector<std::string>{"at once", "later"}));
    Frame();
    EXPECT_EQ(unobserved.size(), 2u);
}

TEST_F(AsyncTest, AwaitingATweenResumesWhenItCompletesOrIsKilled) {
    float value = 0;
    std::vector<std::string> log;
    auto waitFor = [&](Tweens::TweenPtr tween, std::string name) -> Task<> {
        FrameProbe probe(&live);
        co_await tween;
        // A killed tween resumes its awaiter as well, without an exception; IsComplete is what
        // tells the two endings apart.
        log.push_back(name + (tween->IsComplete() ? " completed" : " killed"));
    };
    auto completes = Tweens::DOVirtualFloat(0, 1, 0.5f, [&](float v) { value = v; });
    // At 5 s this tween cannot finish within the test's three frames, so only Kill can end it.
    auto killed = Tweens::DOVirtualFloat(0, 1, 5, nullptr);
    auto sequence = Tweens::Sequence::Create()->AppendInterval(0.75f);
    Forget(waitFor(completes, "tween"));
    Forget(waitFor(killed, "other"));
    Forget(waitFor(sequence, "sequence"));
    EXPECT_EQ(live, 3);
    Frame();
    EXPECT_TRUE(log.empty());
    Frame();
    // The 0.5 s tween ends on the second frame; the 0.75 s sequence needs a third.
    EXPECT_EQ(log, (std::vector<std::string>{"tween completed"}));
    EXPECT_EQ(value, 1);
    killed->Kill();
    // No frame has run since Kill, so the awaiter was resumed from inside that call.
    EXPECT_EQ(log.back(), "other killed");
    Frame();
    EXPECT_EQ(log.back(), "sequence completed");
    // Forgotten tasks have no handle left, so their frames must free themselves on finishing.
    EXPECT_EQ(live, 0);
}

TEST_F(AsyncTest, ADelayStartedInsideAFrameCountsFromThatFrame) {
    FrameLoop loop;
    Current<FrameLoop>::Scope loopScope{&loop};
    // The loop drives the scheduler here in place of Frame(), so delays advance by the loop's own
    // delta times.
    loop.GetHooks().async = [&] { scheduler.Update(loop.DeltaTime(), loop.UnscaledDeltaTime()); };
    long resumedAt = -1, nextFrameAt = -1;
    auto waiter = [&]() -> Task<> {
        co_await Delay(0.5f);
        resumedAt = loop.FrameCount();
    };
    auto nextFrame = [&]() -> Task<> {
        co_await NextFrame();
        nextFrameAt = loop.FrameCount();
    };
    std::vector<Task<>> started;
    loop.GetHooks().update = [&] {
        if (loop.FrameCount() == 2) {
            started.push_back(waiter());
            started.push_back(nextFrame());
        }
    };
    for (int i = 0; i < 10; ++i) loop.Step(0.1f);
    EXPECT_EQ(nextFrameAt, 3);
    // Had the delay been credited with the 0.1 s of the frame it started in, it would resume on
    // frame 6.
    EXPECT_EQ(resumedAt, 7);  // frame 2 is at 0.2 s; 0.7 s is frame 7
}

TEST_F(AsyncTest, DestroyingTheSchedulerFreesWaitingFrames) {
    // Lambda coroutines reach their captures through the closure: it must outlive the frames.
    auto waiter = [&]() -> Task<> {
        FrameProbe probe(&live);
        co_await Delay(100);
    };
    auto outer = [&]() -> Task<> {
        FrameProbe probe(&live);
        co_await waiter();
    };
    {
        Scheduler local;
        // Hides the fixture's scheduler for this block. Being declared after local, it is undone
        // before local is destroyed.
        Current<Scheduler>::Scope scope{&local};
        Forget(outer());
        // Only the inner coroutine waits on the scheduler; the outer one waits on the inner, yet
        // both frames must go when the scheduler does.
        EXPECT_EQ(live, 2);
    }
    EXPECT_EQ(live, 0);
}
