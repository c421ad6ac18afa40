#include "platform/render/TextMesh.h"

#include "platform/scene/Fields.h"

namespace Engine {

void TextMesh::Fields(FieldVisitor& v) {
    v.Field("text", text);
    v.Field("characterSize", characterSize);
    v.Field("color", color);
    v.Field("outline", outline);
}

}  // namespace Engine
