/*
 * Holds the one handler that receives failures of tasks nobody awaited. It starts as a printer to
 * stderr, which also reports the handler's own exception if that throws.
 */
#include "platform/async/Task.h"

#include <cstdio>

namespace Engine::Async {

namespace {

void PrintToStderr(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Unobserved task failure: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Unobserved task failure\n");
    }
}

// The static is built on first call, so it is ready even for a task that fails during static
// initialisation.
std::function<void(std::exception_ptr)>& Handler() {
    static std::function<void(std::exception_ptr)> handler = PrintToStderr;
    return handler;
}

}  // namespace

void SetUnobservedExceptionHandler(std::function<void(std::exception_ptr)> handler) {
    Handler() = handler ? std::move(handler) : PrintToStderr;
}

void ReportUnobservedException(std::exception_ptr error) noexcept {
    // Reached from destructors: a handler that throws must not end the program.
    try {
        // Calls a copy, so a handler that installs another one doesn't destroy itself while
        // running.
        auto handler = Handler();
        handler(error);
    } catch (...) {
        PrintToStderr(std::current_exception());
    }
}

}  // namespace Engine::Async
