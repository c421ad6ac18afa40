#pragma once
#include <string>

namespace Engine::Analytics {

enum class ProgressionStatus { Start = 1, Complete = 2, Fail = 3 };

// Where progression and design events go: a JSON-lines file, an in-memory recorder, or nowhere.
class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& name, int score) = 0;
    virtual void DesignEvent(const std::string& name, float value) = 0;
};

}  // namespace Engine::Analytics
