#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace Engine {

// A soft dark disc on the ground under a moving part (the tube), cheaper than real shadows and
// easier to read: it sits at this object's height, below `target` (this object when unset) as the
// scene's sun casts it, and grows fainter and wider as the target rises above it. With a `tip`
// too it stretches from the one's shadow to the other's, the shadow of the whole body in any pose.
class BlobShadow : public Component {
public:
    void Fields(FieldVisitor& v) override;

    Ref<Transform> target;
    Ref<Transform> tip;
    float radius = 0.6f;
    float opacity = 0.35f;
    float fadeHeight = 3.0f;  // gone at this height above the ground
};

}  // namespace Engine
