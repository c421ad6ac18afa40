#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace Engine {

// Text placed in the world (a gate's number, a tooth's health), drawn facing the camera at its
// object's position. `characterSize` is the height of a line in world units.
class TextMesh : public Component {
public:
    enum class Anchor { Center, Bottom, Top };
    void Fields(FieldVisitor& v) override;

    std::string text;
    float characterSize = 0.5f;
    Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};
    // Dark edge so the text reads on any background.
    bool outline = true;
    Anchor anchor = Anchor::Center;

    // Writes `value` into the label when there is one; labels are optional decoration.
    static void Write(TextMesh* mesh, const std::string& value) {
        if (mesh) mesh->text = value;
    }
};

}  // namespace Engine
