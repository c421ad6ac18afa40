#pragma once
#include "platform/scene/Component.h"

namespace Varnik {

// The root of a level's scene object.
class Level : public Engine::Component {
public:
    bool ReceivesFrameCalls() const override { return false; }
};

}  // namespace Varnik
