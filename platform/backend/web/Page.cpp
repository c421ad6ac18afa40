/*
 * Carries calls between the C++ program and the page's JavaScript. Outward, the functions of
 * Engine::Web hand texts and numbers to small EM_JS bodies, which set values on the page or call
 * hooks it may define. Inward, window.varnikPause and window.varnikProbe lead to two exported C
 * functions, which run the callbacks stored by SetPauseRequest and SetProbe. Texts that JavaScript
 * makes for C++ are allocated with malloc, and the C++ side copies and frees them.
 */
#include "platform/backend/web/Page.h"

#include <emscripten.h>

#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

namespace {

std::function<bool()>& PauseRequest() {
    static std::function<bool()> request;
    return request;
}

EM_JS(void, varnik_install_pause, (), { window.varnikPause = () => !!_varnik_pause(); });

EM_JS(void, varnik_run_started, (), {
    if (typeof window.varnikRunStarted === "function") window.varnikRunStarted();
});

std::function<std::string()>& Probe() {
    static std::function<std::string()> probe;
    return probe;
}

EM_JS(void, varnik_show_error, (const char* line), {
    const text = UTF8ToString(line);
    console.error(text);
    if (typeof window.varnikShowError === "function") window.varnikShowError(text);
});

EM_JS(void, varnik_first_frame, (), {
    window.varnikFirstFrame = performance.now();
    if (typeof window.varnikReady === "function") window.varnikReady();
});

EM_JS(void, varnik_publish_status, (const char* json), { window.varnikStatus = UTF8ToString(json); });

// The bytes become a string of one character each, the form btoa accepts. They go in pieces
// because apply passes each byte as an argument, and engines limit how many a call may take: 70000
// bytes make pieces of 32768, 32768 and 4464.
EM_JS(void, varnik_publish_screenshot, (const char* name, const uint8_t* png, int size), {
    const bytes = HEAPU8.subarray(png, png + size);
    let binary = "";
    var chunk = 32768;
    for (var i = 0; i < bytes.length; i += chunk) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + chunk));
    window.varnikScreenshot = {name : UTF8ToString(name), png : "data:image/png;base64," + btoa(binary)};
});

EM_JS(void, varnik_set_title, (const char* title), { document.title = UTF8ToString(title); });

// The words cross as one JSON array, so a value with spaces or quotes in it stays one word. The
// caller frees the result.
EM_JS(char*, varnik_query, (), {
    var words = [];
    new URLSearchParams(location.search).forEach(function(value, name) {
        words.push("--" + name);
        if (value !== "") words.push(value);
    });
    const text = JSON.stringify(words);
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(void, varnik_report_loading, (float share), {
    if (typeof window.varnikLoading === "function") window.varnikLoading(share);
});

// Lock requests are asynchronous, so `wanted` holds the latest wish, `asking` bars a second
// request while one is pending, and `lock` is the one held now. sync brings these together on each
// call and whenever the page's visibility changes; after a refusal it tries again at the next of
// these.
EM_JS(void, varnik_keep_awake, (int awake), {
    var state = Module.varnikAwake || (Module.varnikAwake = {wanted : false, lock : null, asking : false});
    state.wanted = !!awake;
    function sync() {
        if (!navigator.wakeLock) return;
        if (state.wanted && !state.lock && !state.asking && document.visibilityState === "visible") {
            state.asking = true;
            navigator.wakeLock.request("screen").then(function(lock) {
                state.asking = false;
                state.lock = lock;
                // The browser may release the lock by itself. The comparison keeps a late event of
                // an old lock from clearing a newer one.
                lock.addEventListener("release", function() { if (state.lock === lock) state.lock = null; });
                // Let go meanwhile (paused, won): give it back at once.
                if (!state.wanted) sync();
            }, function() { state.asking = false; });
        } else if (!state.wanted && state.lock) {
            var lock = state.lock;
            state.lock = null;
            lock.release();
        }
    }
    if (!state.listening) {
        state.listening = true;
        document.addEventListener("visibilitychange", sync);
    }
    sync();
});

// `pushed` says the extra history entry is in place, `pressed` that it was popped and nobody has
// asked yet. While a level runs, the next call pushes a popped entry again, so a further back
// gesture is caught too. A call with 0 leaves an existing entry alone.
EM_JS(void, varnik_catch_back, (int running), {
    var state = Module.varnikBack || (Module.varnikBack = {pushed : false, pressed : false});
    if (!state.listening) {
        state.listening = true;
        window.addEventListener("popstate", function() {
            if (!state.pushed) return;
            state.pushed = false;
            state.pressed = true;
        });
    }
    if (running && !state.pushed) {
        history.pushState({varnik : "level"}, "");
        state.pushed = true;
    }
});

// Reading clears the flag, so several gestures between two calls count as one.
EM_JS(int, varnik_take_back, (), {
    var state = Module.varnikBack;
    if (!state || !state.pressed) return 0;
    state.pressed = false;
    return 1;
});

// A small text file from the page's server, read before the game starts (a replay): a
// synchronous request, so the start needs no second path. Null with the reason in `*error`.
EM_JS(char*, varnik_fetch_text, (const char* url, char** error), {
    function out(text) {
        const size = lengthBytesUTF8(text) + 1;
        const memory = _malloc(size);
        stringToUTF8(text, memory, size);
        return memory;
    }
    try {
        const request = new XMLHttpRequest();
        request.open("GET", new URL(UTF8ToString(url), location.href).href, false);
        request.overrideMimeType("text/plain; charset=utf-8");
        request.send();
        // An empty file with status 200 is a success, since out("") still returns a non-null
        // pointer; status 0, which is no HTTP answer, counts only with a body.
        if (request.status === 200 || request.status === 0 && request.responseText !== "") return out(request.responseText);
        HEAP32[error >> 2] = out("the server answered " + request.status);
    } catch (e) {
        HEAP32[error >> 2] = out(String(e && e.message || e));
    }
    return 0;
});

EM_JS(void, varnik_install_probe, (), {
    window.varnikProbe = () => {
        const text = _varnik_probe();
        return text ? UTF8ToString(text) : "";
    };
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int varnik_pause() { return PauseRequest() && PauseRequest()() ? 1 : 0; }

// The static string keeps the characters alive after the return, until the next call overwrites
// them; window.varnikProbe copies them at once.
extern "C" EMSCRIPTEN_KEEPALIVE const char* varnik_probe() {
    static std::string last;
    last = Probe() ? Probe()() : std::string();
    return last.c_str();
}

namespace Engine::Web {

void ShowError(const std::string& line) { varnik_show_error(line.c_str()); }
void MarkFirstFrame() { varnik_first_frame(); }
void PublishStatus(const std::string& json) { varnik_publish_status(json.c_str()); }
void PublishScreenshot(const std::string& name, const std::vector<uint8_t>& png) {
    varnik_publish_screenshot(name.c_str(), png.data(), int(png.size()));
}
void SetTitle(const std::string& title) { varnik_set_title(title.c_str()); }
void ReportLoading(float share) { varnik_report_loading(share); }
void KeepScreenAwake(bool awake) { varnik_keep_awake(awake ? 1 : 0); }
void CatchBackGesture(bool levelRunning) { varnik_catch_back(levelRunning ? 1 : 0); }
bool TakeBackGesture() { return varnik_take_back() != 0; }

void SetPauseRequest(std::function<bool()> request) {
    PauseRequest() = std::move(request);
    varnik_install_pause();
}

void RunStarted() { varnik_run_started(); }

void SetProbe(std::function<std::string()> probe) {
    Probe() = std::move(probe);
    varnik_install_probe();
}

std::optional<std::string> FetchText(const std::string& url, std::string& error) {
    char* reason = nullptr;
    char* text = varnik_fetch_text(url.c_str(), &reason);
    if (!text) {
        error = reason ? reason : "it could not be read";
        std::free(reason);
        return std::nullopt;
    }
    std::string result(text);
    std::free(text);
    return result;
}

std::vector<std::string> QueryArguments() {
    char* raw = varnik_query();
    std::string json(raw);
    std::free(raw);
    std::vector<std::string> words;
    // With exceptions off, a text that does not parse gives a discarded value, which is no array,
    // so the result is empty.
    const auto list = nlohmann::json::parse(std::string_view(json), nullptr, false);
    if (list.is_array())
        for (const auto& word : list)
            if (word.is_string()) words.push_back(word.get<std::string>());
    return words;
}

}  // namespace Engine::Web
