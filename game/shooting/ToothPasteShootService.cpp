#include "game/shooting/ToothPasteShootService.h"

#include <algorithm>
#include <memory>

#include "game/shooting/ToothPasteBulletFactory.h"
#include "game/shooting/ToothPasteShootHandlerService.h"
#include "game/shooting/ToothPasteShootServiceConfig.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/upgrades/GameUpgradeValuesService.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Transform.h"
#include "platform/time/FrameLoop.h"

namespace Varnik {

ToothPasteShootService::ToothPasteShootService(CharacterContainerService& characterContainer,
                                               ToothPasteBulletFactory& bulletFactory,
                                               GameUpgradeValuesService& upgradeValues,
                                               ToothPasteShootServiceConfig& config,
                                               ToothPasteShootHandlerService& shootHandler)
    : _characterContainer(characterContainer),
      _bulletFactory(bulletFactory),
      _upgradeValues(upgradeValues),
      _config(config),
      _shootHandler(shootHandler) {}

void ToothPasteShootService::StartShooting() {
    // Rate is read at every use, so a gate changes the pace mid-wait. The timer starts full: the
    // first bullet leaves on the first frame. Surplus beyond one Rate carries over, one shot a frame.
    auto timer = std::make_shared<float>(-1.0f);
    auto started = std::make_shared<bool>(false);
    _composite.Add(Engine::Time::Loop().StartRoutine([this, timer, started] {
        if (!*started) {
            *timer = _upgradeValues.Rate();
            *started = true;
        }
        ShootTimeFactor.OnNext(std::clamp(*timer / _upgradeValues.Rate(), 0.0f, 1.0f));
        if (*timer >= _upgradeValues.Rate()) {
            Shoot();
            *timer -= _upgradeValues.Rate();
        }
        *timer += Engine::Time::deltaTime();
        return true;
    }));
}

void ToothPasteShootService::Shoot() {
    ToothPasteBullet::Data data;
    data.SpawnPoint.Reset(_characterContainer.Character()->ShootPoint());
    data.MoveSpeed = _config.MoveSpeed();
    data.Damage = _upgradeValues.Power();
    data.Size = _config.MinMaxBulletSize().x;
    data.Distance = _upgradeValues.Range();

    data.Splash = _config.ToothPasteExplosionVFX();

    ToothPasteBullet& bullet = _bulletFactory.Create(data);
    // The subscription lives in the bullet's own stream, so it ends with the bullet.
    bullet.OnHit.Subscribe([this](const ToothPasteBullet::HitData& hit) { _shootHandler.Handle(hit); });
}

}  // namespace Varnik
