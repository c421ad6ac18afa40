#pragma once

namespace Varnik {

class LevelResultService;
class CharacterContainerService;
class FinalToothProps;

// Performs the end of a level: the tube stands in its shoot pose where it is and the level is
// reported complete.
class LevelFinalAnimatorHandler {
public:
    LevelFinalAnimatorHandler(LevelResultService& levelResult, CharacterContainerService& characterContainer)
        : _levelResult(levelResult), _characterContainer(characterContainer) {}

    void FinishLevel();
    // The dirty final tooth jumps onto the tube; the level is complete at once, the tooth still
    // in the air.
    void AnimateForTooth(FinalToothProps& tooth);

private:
    LevelResultService& _levelResult;
    CharacterContainerService& _characterContainer;
};

}  // namespace Varnik
