#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace Varnik {

// Marks the finish line of a level.
class LevelFinalProps : public Engine::Component {
public:
    bool ReceivesFrameCalls() const override { return false; }
};

}  // namespace Varnik
