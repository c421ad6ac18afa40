#pragma once
#include <string>

#include "game/track/BaseCharacterTrigger.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"

namespace Varnik {

class MouthToothProps;

// The trigger volume of a mouth tooth. Its box measures the tooth for cleaning: the centre of the
// world bounds and the wider of their x and z sizes.
class MouthToothPropsTrigger : public BaseCharacterTrigger<MouthToothProps> {
public:
    void Fields(Engine::FieldVisitor& v) override;

    // The field, or the collider on this object, cached: read every step of a cleaning contact.
    Engine::Collider* Collider();
    Engine::Vector3 Center();
    // The full width, not half of it.
    float Radius();

    Engine::Ref<Engine::Collider> _collider;
};

}  // namespace Varnik
