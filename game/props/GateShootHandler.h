#pragma once
#include "game/props/GateProps.h"
#include "game/shooting/BaseShootHandler.h"

namespace Varnik {

// Every bullet steps the gate's number once; its damage plays no part.
class GateShootHandler : public BaseShootHandler<GateProps> {
protected:
    void Handle(const ToothPasteBullet::HitData&, GateProps& shootable) override { shootable.TakeHit(); }
};

}  // namespace Varnik
