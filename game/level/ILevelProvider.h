#pragma once

namespace Varnik {

class Level;

class ILevelProvider {
public:
    virtual ~ILevelProvider() = default;
    // The level now in the scene, or null.
    virtual Level* Current() const = 0;
};

}  // namespace Varnik
