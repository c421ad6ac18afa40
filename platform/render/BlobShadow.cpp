/*
 * Exposes the shadow's two transforms and three numbers as fields.
 */
#include "platform/render/BlobShadow.h"

#include "platform/scene/Fields.h"

namespace Engine {

void BlobShadow::Fields(FieldVisitor& v) { ENGINE_FIELDS(v, target, tip, radius, opacity, fadeHeight); }

}  // namespace Engine
