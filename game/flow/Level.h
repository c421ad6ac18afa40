#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/DataCheck.h"
#include "platform/scene/Object.h"

namespace Varnik {

class LevelStagesContainer;

// The root of a level's scene object.
class Level : public Engine::Component, public Engine::IDataCheck {
public:
    // Found on first use on this object or below it, then kept; null when the level has none.
    LevelStagesContainer* StagesContainer();

    // A level that loads can be completed: its stage chain is one the transitions can serve
    // (a clean stage only after a collect stage, a collect stage never after another one, the
    // paste of every collect stage spent by a clean stage later on, no clean stage last), every
    // stage has a track,
    // every stage but the last has a stage end the tube can run through, and the last one a
    // finish it can run through.
    std::string MissingPiece() override;


private:
    Engine::Ref<LevelStagesContainer> _stagesContainer;
};

}  // namespace Varnik
