#pragma once

namespace Varnik {

class LevelResultService;
class CharacterContainerService;

// Performs the end of a level: the tube stands in its shoot pose where it is and the level is
// reported complete.
class LevelFinalAnimatorHandler {
public:
    LevelFinalAnimatorHandler(LevelResultService& levelResult, CharacterContainerService& characterContainer)
        : _levelResult(levelResult), _characterContainer(characterContainer) {}

    void FinishLevel();

private:
    LevelResultService& _levelResult;
    CharacterContainerService& _characterContainer;
};

}  // namespace Varnik
