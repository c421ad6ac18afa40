#pragma once
#include "game/shooting/BaseShootHandler.h"
#include "game/shooting/ToothBrushProps.h"
#include "game/shooting/ToothPasteVolumesCollectorService.h"

namespace Varnik {

// Bullet damage is paste: the hit that fills a brush also collects it.
class ToothBrushShootHandler : public BaseShootHandler<ToothBrushProps> {
public:
    explicit ToothBrushShootHandler(ToothPasteVolumesCollectorService& collector) : _collector(collector) {}

protected:
    void Handle(const ToothPasteBullet::HitData& hitData, ToothBrushProps& shootable) override {
        shootable.AddCapacity(hitData.Bullet->BulletData.Damage);
        if (shootable.IsFull()) _collector.Collect(shootable);
    }

private:
    ToothPasteVolumesCollectorService& _collector;
};

}  // namespace Varnik
