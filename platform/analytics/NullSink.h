#pragma once
#include "platform/analytics/Analytics.h"

namespace Engine::Analytics {

// For runs that report nowhere.
class NullSink : public IAnalyticsSink {
public:
    void ProgressionEvent(ProgressionStatus, const std::string&, int) override {}
    void DesignEvent(const std::string&, float) override {}
};

}  // namespace Engine::Analytics
