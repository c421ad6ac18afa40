#pragma once
#include <typeinfo>

#include "game/shooting/ToothPasteBullet.h"

namespace Varnik {

// Applies bullet hits to one class of shootable.
class IShootHandler {
public:
    virtual ~IShootHandler() = default;
    // The exact class of shootable this handler takes.
    virtual const std::type_info& ShootableType() const = 0;
    virtual void Handle(const ToothPasteBullet::HitData& hitData) = 0;
};

}  // namespace Varnik
