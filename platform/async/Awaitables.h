#pragma once
#include <concepts>
#include <coroutine>
#include <memory>

#include "platform/async/Scheduler.h"
#include "platform/tween/Tween.h"

namespace Engine::Async {

// Waits for `seconds` of game time (scaled, so time scale 0 holds it); resumes on the first
// frame at or after that moment.
struct DelayAwaiter {
    Scheduler* scheduler;
    float seconds;
    bool unscaled;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { scheduler->ResumeAfter(seconds, unscaled, h); }
    void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
    Scheduler* scheduler;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { scheduler->ResumeNextFrame(h); }
    void await_resume() const noexcept {}
};

inline DelayAwaiter Delay(float seconds) { return {&Scheduler::Installed(), seconds, false}; }
// Real time: runs on while the game is paused or slowed.
inline DelayAwaiter DelayUnscaled(float seconds) { return {&Scheduler::Installed(), seconds, true}; }
inline NextFrameAwaiter NextFrame() { return {&Scheduler::Installed()}; }

// Resumes when the tween completes or is killed, from inside that tween callback.
class TweenAwaiter {
public:
    explicit TweenAwaiter(Tweens::TweenPtr tween) : _tween(std::move(tween)) {}

    bool await_ready() const noexcept { return !_tween || !_tween->IsActive() || _tween->IsComplete(); }
    void await_suspend(std::coroutine_handle<> h) {
        // If the tween is dropped without ever finishing (shutdown), the waiting frame goes too.
        auto owner = std::make_shared<Owner>(h);
        _tween->AddFinishListener([owner] { owner->Resume(); });
    }
    void await_resume() const noexcept {}

private:
    struct Owner {
        std::coroutine_handle<> handle;
        explicit Owner(std::coroutine_handle<> h) : handle(h) {}
        Owner(const Owner&) = delete;
        Owner& operator=(const Owner&) = delete;
        ~Owner() {
            if (handle) handle.destroy();
        }
        void Resume() {
            if (auto h = std::exchange(handle, {})) h.resume();
        }
    };

    Tweens::TweenPtr _tween;
};

}  // namespace Engine::Async

namespace Engine::Tweens {

// `co_await tween` (or a sequence) inside a task.
template <class T>
requires std::derived_from<T, Tween> Async::TweenAwaiter operator co_await(const std::shared_ptr<T>& tween) {
    return Async::TweenAwaiter(tween);
}

}  // namespace Engine::Tweens
