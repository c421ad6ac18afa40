#pragma once

namespace Varnik {

// Marks a component as something the tube can run into. Routing goes by the marker's exact
// run-time class, so the interface needs nothing but a virtual destructor.
class ICharacterTrigger {
public:
    virtual ~ICharacterTrigger() = default;
};

}  // namespace Varnik
