#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Prefab.h"

namespace Varnik {

class FinalToothProps;

// How the final tooth gives way: cracks open on it as its health goes, and when it is shot clean
// it bursts into pieces (the shatter effect), the camera shakes, and the tooth's own body is
// hidden so that the pieces are what flies. Its rules (health, collection, the money label) are
// the tooth's own; this only watches them.
class FinalToothVFX : public Engine::Component {
public:
    Engine::Ref<FinalToothProps> _tooth;  // this object's when unset
    // Shown one after another as the health falls: the first at three quarters of it, and so on.
    std::vector<Engine::Ref<Engine::GameObject>> _cracks;
    // What breaks apart; hidden at the burst.
    std::vector<Engine::Ref<Engine::GameObject>> _body;
    Engine::PrefabPtr _shatter;
    float _shakeDuration = 0.45f;
    float _shakeStrength = 0.35f;

    bool Shattered() const { return _shattered; }
    int CracksShown() const;

    void Start() override;
    void Update() override;
    uint8_t FrameCalls() const override { return StartCall | UpdateCall; }
    void Fields(Engine::FieldVisitor& v) override;

private:
    void Shatter();

    int _maxHealth = 0;
    bool _shattered = false;
};

}  // namespace Varnik
