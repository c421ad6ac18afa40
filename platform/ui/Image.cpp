#include "platform/ui/Image.h"

#include "platform/scene/Fields.h"

namespace Engine::UI {

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("sprite", sprite);
    v.Field("type", type);
    // In a prefab "type" already names the component, so data files set this one as imageType.
    v.Field("imageType", type);
    v.Field("fillMethod", fillMethod);
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillAmount", fillAmount);
    v.Field("fillClockwise", fillClockwise);
    v.Field("preserveAspect", preserveAspect);
}

}  // namespace Engine::UI
