#pragma once

namespace Varnik {

// Marks a component that paste bullets can hit. A bullet looks for it on the scene object of the
// trigger volume it enters; the shoot handler service picks the handler by the component's class.
class IShootable {
public:
    virtual ~IShootable() = default;
};

}  // namespace Varnik
