/*
 * Captures analytics events as plain comparable values, so a test can hold an expected list
 * against what was reported. The sink overrides build their events through the same static
 * factories that a test can use, so fields that a kind doesn't use get the same fillers on both
 * sides and equality holds. Printing picks the fields by kind.
 */
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "platform/analytics/Analytics.h"

namespace Engine::Analytics {

// Keeps every event in memory, in order, for tests to read back.
class Recorder : public IAnalyticsSink {
public:
    enum class Kind { Progression, Design };

    // A progression event has value 0; a design event has status Start and score 0.
    struct Event {
        Kind kind = Kind::Progression;
        ProgressionStatus status = ProgressionStatus::Start;
        std::string name;
        int score = 0;
        float value = 0.0f;

        // Compares the fillers too, and the floats exactly, so an expected value must be computed
        // the same way as the reported one.
        friend bool operator==(const Event&, const Event&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Event& e);
    };

    static Event Progression(ProgressionStatus status, std::string name, int score = 0) {
        return {Kind::Progression, status, std::move(name), score, 0.0f};
    }
    static Event Design(std::string name, float value) {
        return {Kind::Design, ProgressionStatus::Start, std::move(name), 0, value};
    }

    void ProgressionEvent(ProgressionStatus status, const std::string& name, int score) override {
        _events.push_back(Progression(status, name, score));
    }
    void DesignEvent(const std::string& name, float value) override { _events.push_back(Design(name, value)); }

    // Refers to the live list: later events appear in it and Clear empties it, so copy it to keep
    // a snapshot.
    const std::vector<Event>& Events() const { return _events; }
    void Clear() { _events.clear(); }

private:
    std::vector<Event> _events;
};

inline std::ostream& operator<<(std::ostream& out, const Recorder::Event& e) {
    if (e.kind == Recorder::Kind::Design) return out << "design " << e.name << " = " << e.value;
    return out << "progression " << ToString(e.status) << " " << e.name << " score " << e.score;
}

}  // namespace Engine::Analytics
