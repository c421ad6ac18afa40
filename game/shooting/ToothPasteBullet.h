#pragma once
#include <string>

#include "platform/rx/Subject.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Prefab.h"

namespace Engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace Engine

namespace Varnik {

class IShootable;

// One paste bullet: flies straight ahead each physics step, expires by distance from the shoot
// point, and on touching a shootable reports it, bursts into its splash and is gone.
class ToothPasteBullet : public Engine::Component {
public:
    struct Data {
        // The character's shoot point: the start, and what the range is measured from.
        Engine::Ref<Engine::Transform> SpawnPoint;
        float MoveSpeed = 0.0f;
        float Damage = 0.0f;
        float Size = 1.0f;
        float Distance = 0.0f;
        // Left where the bullet bursts on a hit; none leaves nothing.
        Engine::PrefabPtr Splash;
    };

    struct HitData {
        IShootable* Shootable = nullptr;
        Engine::Collider* Collider = nullptr;
        ToothPasteBullet* Bullet = nullptr;
    };

    void Fields(Engine::FieldVisitor& v) override;
    void FixedUpdate() override;
    uint8_t FrameCalls() const override { return FixedUpdateCall; }
    void OnTriggerEnter(Engine::Collider& other) override;

    ToothPasteBullet& Setup(const Data& data);

    // Looked up on the bullet's own object on first use.
    Engine::Rigidbody* Rb();

    // Emitted before the bullet bursts, so that the hit is handled first.
    Engine::Rx::Subject<HitData> OnHit;
    Data BulletData;

private:
    Engine::Ref<Engine::Rigidbody> _rb;
};

}  // namespace Varnik
