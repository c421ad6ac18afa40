#pragma once
#include "platform/render/RenderList.h"
#include "platform/scene/Component.h"

namespace Engine {

// The light, fog and sky the scene is drawn in. RenderWorld takes the first active one it meets
// in the scene (a level carries its own, so it goes with the level); without one it draws in
// RenderWorld::environment and the camera's background.
class RenderSettings : public Component {
public:
    RenderEnvironment environment;
};

}  // namespace Engine
