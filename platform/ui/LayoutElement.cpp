/*
 * Passes the layout overrides that a child can carry to the field visitor.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/scene/Fields.h"

namespace Engine::UI {

void LayoutElement::Fields(FieldVisitor& v) {
    ENGINE_FIELDS(v, ignoreLayout, minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth, flexibleHeight);
}

}  // namespace Engine::UI
