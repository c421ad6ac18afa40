#pragma once
#include <string>

#include "game/track/BaseCharacterTrigger.h"

namespace Varnik {

class ToothBrushProps;

// The brush's volume for the tube; switched off once the brush is collected.
class ToothBrushTrigger : public BaseCharacterTrigger<ToothBrushProps> {
public:
};

}  // namespace Varnik
