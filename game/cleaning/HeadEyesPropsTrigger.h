#pragma once
#include <string>

#include "game/cleaning/HeadEyesProps.h"
#include "game/track/BaseCharacterTrigger.h"

namespace Varnik {

// The zone around a head in which its eyes watch the tube.
class HeadEyesPropsTrigger : public BaseCharacterTrigger<HeadEyesProps> {
public:
};

}  // namespace Varnik
