/*
 * Exercises a file sink that writes analytics events as JSON objects, one per line. The first test
 * seeds a file, sends events through an open sink and reads the file back through a separate
 * stream, which covers appending, quoting, number format and flushing at once. The second expects
 * the constructor itself to fail when the file cannot be opened.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/analytics/JsonLinesFileSink.h"
#include "platform/core/Exceptions.h"

using namespace Engine;
using namespace Engine::Analytics;
namespace fs = std::filesystem;

namespace {

// The process id keeps concurrent test processes apart; within one process each caller must pass
// its own name.
fs::path TempFile(const char* name) {
    return fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()) + ".jsonl");
}

std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(JsonLinesFileSinkTest, AppendsOneFlushedObjectPerEvent) {
    const fs::path file = TempFile("varnik-analytics");
    // The temporary stream closes at the end of this statement, so the seed line is on disk before
    // the sink opens the file.
    std::ofstream(file) << "{\"event\":\"earlier\"}\n";
    {
        JsonLinesFileSink sink(file);
        sink.ProgressionEvent(ProgressionStatus::Start, "Level 0", 0);
        sink.DesignEvent("Levels:Duration:0", 12.5f);
        sink.ProgressionEvent(ProgressionStatus::Complete, "Level 0", 0);
        sink.ProgressionEvent(ProgressionStatus::Fail, "Level \"7\"", -3);
        // Widened to double, 0.1f would print as 0.10000000149, so the expected 0.1 pins the short
        // float form.
        sink.DesignEvent("Levels:Duration:1", 0.1f);
        // Read while the sink is still open: every event is already on disk.
        EXPECT_EQ(Lines(file), (std::vector<std::string>{
                                   R"({"event":"earlier"})",
                                   R"({"event":"progression","status":"Start","name":"Level 0","score":0})",
                                   R"({"event":"design","name":"Levels:Duration:0","value":12.5})",
                                   R"({"event":"progression","status":"Complete","name":"Level 0","score":0})",
                                   R"({"event":"progression","status":"Fail","name":"Level \"7\"","score":-3})",
                                   R"({"event":"design","name":"Levels:Duration:1","value":0.1})",
                               }));
    }
    fs::remove(file);
}

TEST(JsonLinesFileSinkTest, AnUnopenablePathThrowsNamingIt) {
    // The parent folder is not created here, so opening the file for writing fails.
    const fs::path file = TempFile("varnik-no-such-folder") / "events.jsonl";
    try {
        JsonLinesFileSink sink(file);
        FAIL() << "expected DataError";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}
