#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Varnik {

class LevelStagesContainer;

// The root of a level's scene object. The game loads levels as LoadedLevel, which adds the
// check that the level can be completed.
class Level : public Engine::Component {
public:
    // Found on first use on this object or below it, then kept; null when the level has none.
    LevelStagesContainer* StagesContainer();

private:
    Engine::Ref<LevelStagesContainer> _stagesContainer;
};

}  // namespace Varnik
