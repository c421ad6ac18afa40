#pragma once
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/analytics/Analytics.h"

namespace Engine::Analytics {

// Appends one JSON object per event to a file, flushed at once so that a crash loses no event:
//   {"event":"progression","status":"Start","name":"Level 0","score":0}
//   {"event":"design","name":"Levels:Duration:0","value":12.5}
class JsonLinesFileSink : public IAnalyticsSink {
public:
    // Throws DataError naming the path when the file cannot be opened for appending.
    explicit JsonLinesFileSink(std::filesystem::path path);

    void ProgressionEvent(ProgressionStatus status, const std::string& name, int score) override;
    void DesignEvent(const std::string& name, float value) override;

    const std::filesystem::path& Path() const { return _path; }

private:
    void WriteLine(const std::string& line);

    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::filesystem::path _path;
    std::unique_ptr<std::FILE, FileCloser> _file;
    bool _writeFailed = false;
};

}  // namespace Engine::Analytics
