#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace Varnik {

// Holds a pair of gates: passing one switches the other off. Anything but exactly two gates
// below it is left unpaired.
class DoubleGatesProps : public Engine::Component {
public:
    void Awake() override;
};

}  // namespace Varnik
