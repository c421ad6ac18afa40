#pragma once
#include <string>

#include "game/toothpaste/ToothPasteProps.h"
#include "game/track/BaseCharacterTrigger.h"

namespace Varnik {

// The volume of a paste strip; its owner is the strip on this object or above.
class ToothPastePropsTrigger : public BaseCharacterTrigger<ToothPasteProps> {
public:
};

}  // namespace Varnik
