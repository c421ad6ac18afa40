#pragma once
#include "platform/scene/Component.h"

namespace Engine::UI {

// Overrides what a layout group reads from a child; a negative value leaves the child's own.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    void Fields(FieldVisitor& v) override;
};

}  // namespace Engine::UI
