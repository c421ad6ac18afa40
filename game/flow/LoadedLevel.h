#pragma once
#include <string>

#include "game/level/Level.h"
#include "platform/scene/DataCheck.h"

namespace Varnik {

class LevelEnvironmentsConfig;

// A level as the game loads it from data (registered under the name "Level"). The check needs
// to know every feature's pieces, so it sits here, with the composition, above them all.
class LoadedLevel final : public Level, public Engine::IDataCheck {
public:
    // A level that loads can be completed: its stage chain is one the transitions can serve
    // (a clean stage only after a collect stage, a collect stage never after another one, the
    // paste of every collect stage spent by a clean stage later on, no clean stage last), every
    // stage has a track, every stage but the last has a stage end the tube can run through, the
    // last one a finish it can run through, and the stage after toothbrushes has a paste strip
    // for each of them.
    // It names an environment the game knows, too.
    std::string MissingPiece() override;

    // The environments of the data the game runs on (null where no data is loaded).
    static const LevelEnvironmentsConfig* Environments();
};

}  // namespace Varnik
