#pragma once
#include <string>

namespace Engine::Analytics {

enum class ProgressionStatus { Start = 1, Complete = 2, Fail = 3 };

inline const char* ToString(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
    }
    return "Unknown";
}

// Where progression and design events go: a JSON-lines file, an in-memory recorder, or nowhere.
// The runtime installs the live one as Engine::Current<IAnalyticsSink>.
class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& name, int score) = 0;
    virtual void DesignEvent(const std::string& name, float value) = 0;
};

}  // namespace Engine::Analytics
