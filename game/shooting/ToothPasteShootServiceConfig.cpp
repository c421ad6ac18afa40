#include "game/shooting/ToothPasteShootServiceConfig.h"

#include "platform/scene/Fields.h"

namespace Varnik {

void ToothPasteShootServiceConfig::Fields(Engine::FieldVisitor& v) {
    v.Field("_moveSpeed", _moveSpeed);
    v.Field("_minMaxBulletSize", _minMaxBulletSize);
    v.Field("_toothPasteExplosionVFX", _toothPasteExplosionVFX);
}

}  // namespace Varnik
