#include "platform/render/BlobShadow.h"

#include "platform/scene/Fields.h"

namespace Engine {

void BlobShadow::Fields(FieldVisitor& v) {
    v.Field("target", target);
    v.Field("tip", tip);
    v.Field("radius", radius);
    v.Field("opacity", opacity);
    v.Field("fadeHeight", fadeHeight);
}

}  // namespace Engine
