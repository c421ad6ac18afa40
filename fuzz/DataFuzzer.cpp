// Feeds arbitrary bytes to the data loaders, as a level or prefab file and as a configuration
// file, with the shipped data folder around them for links. A broken file must fail with one
// DataError line naming a file; anything else (a crash, a sanitizer report, another exception,
// a message over several lines or of megabytes) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/GameSession.h"
#include "platform/analytics/NullSink.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/JsonFields.h"
#include "platform/store/MemoryKeyValueStore.h"

namespace {

constexpr const char* Label = "fuzz.json";

struct World {
    Engine::MemoryKeyValueStore store;
    Engine::Analytics::NullSink analytics;
    Varnik::App::GameSession session{store, analytics, VARNIK_SOURCE_DIR "/data"};
};

World& TheWorld() {
    static World world;
    return world;
}

[[noreturn]] void Finding(const std::string& what) {
    std::fprintf(stderr, "finding: %s\n", what.c_str());
    std::abort();
}

// One line of reasonable length that starts with the file it is about.
void CheckMessage(const Engine::DataError& error) {
    const std::string what = error.what();
    if (what.find('\n') != std::string::npos) Finding("a message over several lines: " + what);
    if (what.size() > 1000) Finding("a message of " + std::to_string(what.size()) + " bytes");
    if (what.find(".json: ") == std::string::npos) Finding("a message that names no file: " + what);
}

template <class Load>
void Expect(Load load) {
    try {
        load();
    } catch (const Engine::DataError& error) {
        CheckMessage(error);
    } catch (const std::exception& error) {
        Finding(std::string("not a DataError: ") + error.what());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& world = TheWorld();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json document;
    bool parsed = false;
    Expect([&] {
        document = Engine::ParseJsonText(text, Label);
        parsed = true;
    });
    if (!parsed) return 0;
    Expect([&] { world.session.Prefabs().FromJson(document, Label); });
    Expect([&] { world.session.Assets().FromJson(document, Label); });
    return 0;
}
