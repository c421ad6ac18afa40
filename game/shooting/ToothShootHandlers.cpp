/*
 * Tests for clear before and after the damage, so only the hit that clears a tooth collects it.
 */
#include "game/shooting/ToothShootHandlers.h"

#include "game/shooting/ToothCollectorService.h"

namespace Varnik {

template <class T>
void ToothShootHandlerBase<T>::Handle(const ToothPasteBullet::HitData& hitData, T& shootable) {
    if (shootable.Data().IsClear()) return;
    shootable.Clean(hitData.Bullet->BulletData.Damage);
    if (shootable.Data().IsClear()) _collector.CollectAsync(shootable).Forget();
}

// The template's body is visible only here, so each tooth type needs its own instantiation.
template class ToothShootHandlerBase<ToothProps>;
template class ToothShootHandlerBase<FinalToothProps>;

}  // namespace Varnik
