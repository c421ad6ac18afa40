/*
 * Hands the effect's three settings to a field visitor by name.
 */
#include "platform/ui/UIEffect.h"

#include "platform/scene/Fields.h"

namespace Engine::UI {

void UIEffect::Fields(FieldVisitor& v) { ENGINE_FIELDS(v, effectFactor, colorFactor, effectColor); }

}  // namespace Engine::UI
