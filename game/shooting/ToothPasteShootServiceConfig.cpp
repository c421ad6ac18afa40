/*
 * Hands the bullet speed, size range and splash prefab to the field visitor.
 */
#include "game/shooting/ToothPasteShootServiceConfig.h"

#include "platform/scene/Fields.h"

namespace Varnik {

void ToothPasteShootServiceConfig::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _moveSpeed, _minMaxBulletSize, _toothPasteExplosionVFX);
}

}  // namespace Varnik
