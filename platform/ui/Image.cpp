#include "platform/ui/Image.h"

#include "platform/scene/Fields.h"

namespace Engine::UI {

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    ENGINE_FIELDS(v, sprite, type);
    // In a prefab "type" already names the component, so data files set this one as imageType.
    v.Field("imageType", type);
    ENGINE_FIELDS(v, fillMethod, fillOrigin, fillAmount, fillClockwise, preserveAspect);
}

}  // namespace Engine::UI
