#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Text.h"

namespace Varnik {

// One flying money label: pops up over what paid and flies into the money display.
class GameStatsMoneyLabelUI : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Text> _valueText;

    // Shows `value` at the screen point `start` and returns its 1.5-second flight to `end`: up by a
    // fifth of the screen, over to `end`, a pop, then shrinking away to nothing.
    Engine::Tweens::SequencePtr Setup(int value, const Engine::Vector3& start, const Engine::Vector3& end);

    // When the label reaches `end`: after the rise and the flight, before the pop.
    static constexpr float FlightSeconds = 1.0f;

    // +25, -25, 0: a sign on every amount but zero, no separators.
    static std::string FormatValue(int value);

    void Fields(Engine::FieldVisitor& v) override;
};

}  // namespace Varnik
