#pragma once
#include <random>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Varnik {

// Something bursting into pieces: when it wakes it throws `_pieces` chips of `_mesh` out from
// `_center` (up and away, spinning), lets them fall and shrink away, and is gone after
// `_lifetime` seconds. Only a look: the chips touch nothing.
class ShatterVFX : public Engine::Component {
public:
    int _pieces = 14;
    std::string _mesh = "tooth_shard";
    std::string _material = "Tooth";
    Engine::Vector3 _center{0.0f, 1.5f, 0.0f};  // local
    float _spread = 0.9f;                       // how far from the centre they start
    float _size = 0.6f;
    float _speed = 7.0f;
    float _gravity = 16.0f;
    float _lifetime = 1.4f;

    int PiecesFlying() const { return static_cast<int>(_flying.size()); }

    void Awake() override;
    void Update() override;
    uint8_t FrameCalls() const override { return UpdateCall; }
    void Fields(Engine::FieldVisitor& v) override;

private:
    struct Piece {
        Engine::Ref<Engine::GameObject> object;
        Engine::Vector3 velocity, spin;
        float size;
    };
    std::vector<Piece> _flying;
    float _age = 0.0f;
    std::minstd_rand _random{11};  // its own: the game's random draws stay as they are
};

}  // namespace Varnik
