#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace Varnik {

// Marks the finish line of a level.
class LevelFinalProps : public Engine::Component {
public:
};

}  // namespace Varnik
