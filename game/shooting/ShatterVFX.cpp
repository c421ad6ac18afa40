/*
 * Builds a burst out of plain scene objects and moves them by hand, without physics. Awake creates
 * the pieces below this object and gives each a velocity, a spin and a size; Update carries them
 * along and finally destroys this object, which takes its children with it.
 */
#include "game/shooting/ShatterVFX.h"

#include <algorithm>
#include <cmath>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Transform.h"
#include "platform/time/FrameLoop.h"

namespace Varnik {

void ShatterVFX::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _pieces, _mesh, _material, _center, _spread, _size, _speed, _gravity, _lifetime);
}

void ShatterVFX::Awake() {
    // The generator starts from a fixed seed, so adding or moving a draw changes the look of the
    // pieces after it.
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const Engine::Transform& self = GetTransform();
    const Engine::Vector3 centre = self.TransformPoint(_center);
    for (int i = 0; i < _pieces; ++i) {
        // Out all round, more up than down, and a little towards the camera behind the tube.
        Engine::Vector3 out(unit(_random), 0.6f + 0.6f * unit(_random), unit(_random) - 0.4f);
        // Leaves direction only, so distance and speed depend solely on the factors below.
        out = glm::normalize(out);
        Engine::GameObject* piece = Engine::GameObject::Create("Shard", &GetGameObject());
        // Between 0.6 and 1 times the set size: 0.36 to 0.6 with the default.
        const float size = _size * (0.6f + 0.4f * std::abs(unit(_random)));
        // Starts at 30% to 100% of the spread, so the pieces do not all leave from one point.
        piece->GetTransform().SetPosition(centre + out * (_spread * (0.3f + 0.7f * std::abs(unit(_random)))));
        piece->GetTransform().SetRotation(Engine::Math::Euler(180.0f * unit(_random), 180.0f * unit(_random), 0.0f));
        piece->GetTransform().SetLocalScale(Engine::Vector3(size));
        auto* renderer = piece->AddComponent<Engine::MeshRenderer>();
        renderer->mesh = _mesh;
        renderer->SetSharedMaterial(_material);
        const Engine::Vector3 spin(360.0f * unit(_random), 360.0f * unit(_random), 360.0f * unit(_random));
        // The spin is doubled, giving up to 720 degrees a second about each axis.
        _flying.push_back({Engine::Ref<Engine::GameObject>(piece),
                           out * (_speed * (0.6f + 0.4f * std::abs(unit(_random)))), spin * 2.0f, size});
    }
}

void ShatterVFX::Update() {
    const float dt = Engine::Time::deltaTime();
    _age += dt;
    if (_age >= _lifetime) {
        Engine::Destroy(&GetGameObject());
        return;
    }
    // The last third of their flight they shrink to nothing.
    const float shrink = std::clamp((_lifetime - _age) / (_lifetime / 3.0f), 0.0f, 1.0f);
    for (Piece& p : _flying) {
        // A piece may have been destroyed on its own before the burst is over.
        if (!p.object) continue;
        Engine::Transform& t = p.object->GetTransform();
        // Gravity goes in before the move, so the position uses this frame's velocity.
        p.velocity.y -= _gravity * dt;
        t.SetPosition(t.Position() + p.velocity * dt);
        t.SetRotation(Engine::Math::Euler(p.spin * dt) * t.Rotation());
        // Scaled from the stored size, not the current scale, or the shrinking would compound
        // every frame. With a lifetime of 1.4, a piece aged 1.2 is at about 0.43 of its size.
        t.SetLocalScale(Engine::Vector3(p.size * shrink));
    }
}

}  // namespace Varnik
