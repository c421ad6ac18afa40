#include "platform/ui/LayoutElement.h"

#include "platform/scene/Fields.h"

namespace Engine::UI {

void LayoutElement::Fields(FieldVisitor& v) {
    v.Field("ignoreLayout", ignoreLayout);
    v.Field("minWidth", minWidth);
    v.Field("minHeight", minHeight);
    v.Field("preferredWidth", preferredWidth);
    v.Field("preferredHeight", preferredHeight);
    v.Field("flexibleWidth", flexibleWidth);
    v.Field("flexibleHeight", flexibleHeight);
}

}  // namespace Engine::UI
