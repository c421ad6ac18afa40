/*
 * Measures a tooth by the world bounds of its collider, which is looked up once and then kept.
 */
#include "game/cleaning/MouthToothPropsTrigger.h"

#include "platform/scene/Fields.h"

#include <algorithm>

#include "game/cleaning/MouthToothProps.h"

namespace Varnik {

Engine::Collider* MouthToothPropsTrigger::Collider() {
    if (!_collider) _collider.Reset(GetComponent<Engine::Collider>());
    return _collider.Get();
}

Engine::Vector3 MouthToothPropsTrigger::Center() { return Collider()->GetBounds().Center(); }

float MouthToothPropsTrigger::Radius() {
    const Engine::Vector3 size = Collider()->GetBounds().Size();
    // Height is left out, as the cleaner compares flat distances: bounds of 2 by 5 by 3 give 3.
    return std::max(size.x, size.z);
}

void MouthToothPropsTrigger::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _collider); }

}  // namespace Varnik
