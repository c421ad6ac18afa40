#include "platform/ui/UIEffect.h"

#include "platform/scene/Fields.h"

namespace Engine::UI {

void UIEffect::Fields(FieldVisitor& v) {
    v.Field("effectFactor", effectFactor);
    v.Field("colorFactor", colorFactor);
    v.Field("effectColor", effectColor);
}

}  // namespace Engine::UI
