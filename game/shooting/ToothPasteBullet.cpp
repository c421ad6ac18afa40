#include "game/shooting/ToothPasteBullet.h"

#include "platform/scene/Fields.h"

#include "game/shooting/IShootable.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/HitFlash.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Transform.h"
#include "platform/time/FrameLoop.h"

namespace Varnik {

void ToothPasteBullet::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _rb); }

Engine::Rigidbody* ToothPasteBullet::Rb() {
    if (!_rb) _rb.Reset(GetComponent<Engine::Rigidbody>());
    return _rb.Get();
}

ToothPasteBullet& ToothPasteBullet::Setup(const Data& data) {
    BulletData = data;
    auto& transform = GetTransform();
    if (auto* spawn = data.SpawnPoint.Get()) {
        transform.SetPosition(spawn->Position());
        transform.SetRotation(spawn->Rotation());
    }
    transform.SetLocalScale(Engine::Vector3(data.Size));
    return *this;
}

void ToothPasteBullet::FixedUpdate() {
    auto& transform = GetTransform();
    const Engine::Vector3 next =
        transform.Position() + transform.Forward() * (BulletData.MoveSpeed * Engine::Time::fixedDeltaTime());
    if (auto* rb = Rb())
        rb->MovePosition(next);
    else
        transform.SetPosition(next);

    // Measured from where the shoot point is now: the character runs after its bullets.
    auto* spawn = BulletData.SpawnPoint.Get();
    if (spawn && glm::distance(spawn->Position(), transform.Position()) >= BulletData.Distance)
        Engine::Destroy(&GetGameObject());
}

void ToothPasteBullet::OnTriggerEnter(Engine::Collider& other) {
    // Only the volume's own object: a shootable's parts must carry their own marker.
    auto* shootable = other.GetGameObject().GetComponent<IShootable>();
    if (!shootable) return;
    Engine::Ref<ToothPasteBullet> self(this);
    OnHit.OnNext(HitData{shootable, &other, this});
    if (!self) return;
    // The splash stands where the bullet met the volume, facing back the way it came, on the
    // level beside the bullet.
    auto& transform = GetTransform();
    if (BulletData.Splash) {
        const Engine::Vector3 at = other.GetBounds().ClosestPoint(transform.Position());
        const Engine::Quaternion facing = Engine::Math::LookRotation(-transform.Forward());
        Engine::Transform* parent = transform.Parent();
        Engine::Instantiate(*BulletData.Splash, at, facing, parent ? &parent->GetGameObject() : nullptr);
    }
    if (auto* look = other.GetGameObject().GetComponent<Engine::HitFlash>()) look->Play();
    Engine::Destroy(&GetGameObject());
}

}  // namespace Varnik
