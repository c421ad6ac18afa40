#pragma once
#include <string>

#include "game/props/SawProps.h"
#include "game/track/BaseCharacterTrigger.h"

namespace Varnik {

// The blade's volume; it stays on, so every new entry strikes again.
class SawPropsTrigger : public BaseCharacterTrigger<SawProps> {
public:
};

}  // namespace Varnik
