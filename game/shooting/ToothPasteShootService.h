#pragma once
#include "platform/rx/Disposable.h"
#include "platform/rx/Subject.h"
#include "game/toothpaste/IShotClock.h"

namespace Varnik {

class CharacterContainerService;
class GameUpgradeValuesService;
class ToothPasteBulletFactory;
class ToothPasteShootHandlerService;
class ToothPasteShootServiceConfig;

// The character's gun in shoot stages: fires straight ahead every Rate seconds, at most once a
// frame. Shooting costs no paste.
class ToothPasteShootService : public IShotClock {
public:
    ToothPasteShootService(CharacterContainerService& characterContainer, ToothPasteBulletFactory& bulletFactory,
                           GameUpgradeValuesService& upgradeValues, ToothPasteShootServiceConfig& config,
                           ToothPasteShootHandlerService& shootHandler);
    ToothPasteShootService(const ToothPasteShootService&) = delete;
    ToothPasteShootService& operator=(const ToothPasteShootService&) = delete;

    // Each call runs one more routine with its own clock; a running one is not stopped.
    void StartShooting();
    // Ends every routine; bullets in flight fly on and still hit.
    void StopShooting() { _composite.Clear(); }

    // Holds the running routines; clearing it is the same as StopShooting.
    Engine::Rx::CompositeDisposable& Composite() { return _composite; }

    // Progress towards the next shot, 0..1, every frame while shooting (1 on a frame that fires).
    Engine::Rx::Subject<float> ShootTimeFactor;
    Engine::Rx::Observable<float> ShotProgress() override { return ShootTimeFactor.AsObservable(); }

private:
    void Shoot();

    CharacterContainerService& _characterContainer;
    ToothPasteBulletFactory& _bulletFactory;
    GameUpgradeValuesService& _upgradeValues;
    ToothPasteShootServiceConfig& _config;
    ToothPasteShootHandlerService& _shootHandler;
    Engine::Rx::CompositeDisposable _composite;
};

}  // namespace Varnik
