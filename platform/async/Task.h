#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/core/Exceptions.h"

namespace Engine::Async {

// Where failures of tasks that nobody awaited go (fire-and-forget tasks). The default prints
// one line to stderr; null puts the default back.
void SetUnobservedExceptionHandler(std::function<void(std::exception_ptr)> handler);
void ReportUnobservedException(std::exception_ptr error) noexcept;

template <class T = void>
class Task;

namespace Detail {

struct TaskStateBase {
    std::exception_ptr error;
    std::coroutine_handle<> continuation;  // the coroutine awaiting this one
    bool done = false;
    bool observed = false;

    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    ~TaskStateBase() {
        if (error && !observed) ReportUnobservedException(error);
    }
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

template <class T>
struct PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    PromiseBase() = default;
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    // A frame torn down before it finished (at shutdown) takes its awaiter down with it:
    // nothing could ever resume that one again.
    ~PromiseBase() {
        if (!state->done && state->continuation) std::exchange(state->continuation, {}).destroy();
    }

    std::suspend_never initial_suspend() noexcept { return {}; }  // eager: runs to its first wait

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> self) noexcept {
            // The frame frees itself here; the shared state keeps the result for the Task handle.
            std::coroutine_handle<> next;
            {
                std::shared_ptr<TaskState<T>> keep = self.promise().state;
                keep->done = true;
                next = std::exchange(keep->continuation, {});
            }
            self.destroy();
            // The awaiting coroutine goes on from here by a plain call, not by handing it back to
            // be jumped to: that jump needs WebAssembly's tail calls, which older phone browsers
            // lack and whose code the browser build's compiler gets wrong.
            if (next) next.resume();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state->error = std::current_exception(); }
};

template <class T>
struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> state;

    bool await_ready() const noexcept { return !state || state->done; }
    void await_suspend(std::coroutine_handle<> awaiting) {
        if (state->continuation) throw InvalidOperationException("A task can only be awaited by one caller");
        state->continuation = awaiting;
    }
    T await_resume() {
        if (!state) {
            if constexpr (std::is_void_v<T>)
                return;
            else
                throw InvalidOperationException("Awaiting an empty task");
        }
        state->observed = true;
        if (state->error) std::rethrow_exception(state->error);
        if constexpr (!std::is_void_v<T>) return std::move(*state->value);
    }
};

template <class T>
struct Promise : PromiseBase<T> {
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& value) {
        this->state->value.emplace(std::forward<U>(value));
    }
};
template <>
struct Promise<void> : PromiseBase<void> {
    Task<void> get_return_object();
    void return_void() noexcept {}
};

}  // namespace Detail

// A coroutine that starts at once and runs synchronously up to its first wait. Its frame is
// freed as soon as it finishes, awaited or not; the handle keeps only the outcome.
// Task<> returns nothing, Task<T> a T. Awaiting a failed task rethrows its failure; a failure
// that nobody awaits goes to the unobserved-exception handler when the last handle lets go.
template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = Detail::Promise<T>;

    Task() = default;

    bool IsValid() const { return _state != nullptr; }
    bool IsCompleted() const { return !_state || _state->done; }
    bool IsFaulted() const { return _state && _state->done && _state->error; }
    // The result of a finished task (rethrows its failure).
    T GetResult() const {
        if (!IsCompleted()) throw InvalidOperationException("The task has not completed");
        return Detail::TaskAwaiter<T>{_state}.await_resume();
    }
    // Drops the handle: the task runs on and reports a failure as unobserved.
    void Forget() { _state.reset(); }

    Detail::TaskAwaiter<T> operator co_await() const noexcept { return {_state}; }

private:
    friend struct Detail::Promise<T>;
    explicit Task(std::shared_ptr<Detail::TaskState<T>> state) : _state(std::move(state)) {}
    std::shared_ptr<Detail::TaskState<T>> _state;
};

namespace Detail {
template <class T>
Task<T> Promise<T>::get_return_object() {
    return Task<T>(this->state);
}
inline Task<void> Promise<void>::get_return_object() { return Task<void>(this->state); }
}  // namespace Detail

// Fire and forget.
template <class T>
void Forget(Task<T> task) {
    task.Forget();
}

}  // namespace Engine::Async
