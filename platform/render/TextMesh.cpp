/*
 * Lists the label's text, size, colour and outline for a FieldVisitor.
 */
#include "platform/render/TextMesh.h"

#include "platform/scene/Fields.h"

namespace Engine {

void TextMesh::Fields(FieldVisitor& v) { ENGINE_FIELDS(v, text, characterSize, color, outline); }

}  // namespace Engine
