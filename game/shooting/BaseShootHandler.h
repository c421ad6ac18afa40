#pragma once
#include <typeinfo>

#include "game/shooting/IShootHandler.h"
#include "game/shooting/IShootable.h"

namespace Varnik {

// A handler for the shootable class T. The service only passes hits whose shootable is exactly a
// T, so the cast down cannot miss.
template <class T>
class BaseShootHandler : public IShootHandler {
public:
    const std::type_info& ShootableType() const override { return typeid(T); }

    void Handle(const ToothPasteBullet::HitData& hitData) override {
        Handle(hitData, *dynamic_cast<T*>(hitData.Shootable));
    }

protected:
    virtual void Handle(const ToothPasteBullet::HitData& hitData, T& shootable) = 0;
};

}  // namespace Varnik
