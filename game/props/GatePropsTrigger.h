#pragma once
#include <string>

#include "game/track/BaseCharacterTrigger.h"

namespace Varnik {

class GateProps;

// The volume the tube passes through; its owner is the gate above it.
class GatePropsTrigger : public BaseCharacterTrigger<GateProps> {
public:
};

}  // namespace Varnik
