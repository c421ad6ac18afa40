#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Varnik {

class LevelStagesContainer;

// The root of a level's scene object. The game loads levels as LoadedLevel, which adds the
// check that the level can be completed.
class Level : public Engine::Component {
public:
    void Fields(Engine::FieldVisitor& v) override;

    // The name of the environment the level is played in (config/environments.json); empty: the
    // first one there.
    const std::string& Environment() const { return _environment; }

    // Found on first use on this object or below it, then kept; null when the level has none.
    LevelStagesContainer* StagesContainer();

private:
    Engine::Ref<LevelStagesContainer> _stagesContainer;

public:
    std::string _environment;
};

}  // namespace Varnik
