#pragma once
#include "game/stages/ILevelStageTransitor.h"
#include "game/level/LevelStageType.h"
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace Varnik {

class CharacterContainerService;
class CharacterControllerService;
class LevelStageConfigsFactory;
class ToothPasteCleanSpender;
class ToothPasteShootService;
class MouthTeethCleanerService;
class ToothPasteVolumesCollectorService;
class Character;
class LevelStageConfig;

// The world position of the first control point of the stage's track.
Engine::Vector3 StageStartPoint(LevelStage& stage);
// Whether the stage is gone or going with its level (a restart rebuilt the level).
bool IsTornDown(const Engine::Ref<LevelStage>& stage);

// Every transitor runs the same one-second sequence; what it stops, how it poses the tube and
// what it starts come from the rows of the stage kinds (StageKinds), by the kind of stage left
// and the kind entered:
//   1. stop what the stage left runs (spending, the gun) and the run;
//   2-4. move the tube to the next track's start, glide the camera there, pose the tube;
//   5. from a shoot stage into a collect stage, pour the filled brushes into its strips;
//   6. wait a second;
//   7. start what the stage entered runs, and the run.
// A transitor is given only the services its own kind's steps use; the others stay null.
class BaseLevelStageTransitor : public ILevelStageTransitor {
public:
    void Init(LevelStage& stage) final;
    void Begin(LevelStage& stage) final;
    Engine::Async::Task<> TransitTo(LevelStage& nextStage) final;

    // Whose steps carry the tube from a stage of kind `left` into one of kind `next`: the next
    // kind's own where its chain rule lets it follow `left`, a shoot stage's otherwise (a loaded
    // level never asks for such a pair).
    static LevelStageType SequenceInto(LevelStageType left, LevelStageType next);

protected:
    struct StageServices {
        ToothPasteCleanSpender* cleanSpender = nullptr;
        ToothPasteShootService* shootService = nullptr;
        MouthTeethCleanerService* teethCleaner = nullptr;
        ToothPasteVolumesCollectorService* volumeCollector = nullptr;
    };
    BaseLevelStageTransitor(CharacterContainerService& characterContainer,
                            CharacterControllerService& characterControll,
                            LevelStageConfigsFactory& levelStageConfigsFactory, StageServices services)
        : _characterContainer(characterContainer),
          _characterControll(characterControll),
          _levelStageConfigsFactory(levelStageConfigsFactory),
          _services(services) {}

    static constexpr float TransitionDuration = 1.0f;

    CharacterContainerService& _characterContainer;
    CharacterControllerService& _characterControll;
    LevelStageConfigsFactory& _levelStageConfigsFactory;

private:
    Character& TheCharacter() const;
    const LevelStageConfig& ConfigOf(LevelStage& stage) const;
    // Step 1.
    void Leave();
    // Step 7 for a stage of kind `entered`, without the run when `startRun` is false (the game
    // state starts it on a level's first stage).
    void Enter(LevelStageType entered, bool startRun);

    StageServices _services;
};

class CollectLevelStageTransitor : public BaseLevelStageTransitor {
public:
    CollectLevelStageTransitor(CharacterContainerService& characterContainer,
                               CharacterControllerService& characterControll,
                               LevelStageConfigsFactory& levelStageConfigsFactory,
                               ToothPasteCleanSpender& toothPasteCleanSpender, ToothPasteShootService& shootService,
                               MouthTeethCleanerService& teethCleaner)
        : BaseLevelStageTransitor(characterContainer, characterControll, levelStageConfigsFactory,
                                  {&toothPasteCleanSpender, &shootService, &teethCleaner, nullptr}) {}

    LevelStageType StageType() const override { return LevelStageType::Collect; }
};

class CleanLevelStageTransitor : public BaseLevelStageTransitor {
public:
    CleanLevelStageTransitor(CharacterContainerService& characterContainer,
                             CharacterControllerService& characterControll,
                             LevelStageConfigsFactory& levelStageConfigsFactory,
                             ToothPasteCleanSpender& toothPasteCleanSpender, ToothPasteShootService& shootService,
                             MouthTeethCleanerService& teethCleaner)
        : BaseLevelStageTransitor(characterContainer, characterControll, levelStageConfigsFactory,
                                  {&toothPasteCleanSpender, &shootService, &teethCleaner, nullptr}) {}

    LevelStageType StageType() const override { return LevelStageType::Clean; }
};

class ShootLevelStageTransitor : public BaseLevelStageTransitor {
public:
    ShootLevelStageTransitor(CharacterContainerService& characterContainer,
                             CharacterControllerService& characterControll,
                             LevelStageConfigsFactory& levelStageConfigsFactory, ToothPasteShootService& shootService,
                             ToothPasteVolumesCollectorService& toothPasteVolumeCollector)
        : BaseLevelStageTransitor(characterContainer, characterControll, levelStageConfigsFactory,
                                  {nullptr, &shootService, nullptr, &toothPasteVolumeCollector}) {}

    LevelStageType StageType() const override { return LevelStageType::Shoot; }
};

class FinalShootLevelStageTransitor : public ShootLevelStageTransitor {
public:
    using ShootLevelStageTransitor::ShootLevelStageTransitor;
    LevelStageType StageType() const override { return LevelStageType::FinalShoot; }
};

// The transitor of a stage kind with no class of its own: its row is all it follows, and it is
// given every service a step may use.
class StageKindTransitor : public BaseLevelStageTransitor {
public:
    StageKindTransitor(LevelStageType kind, CharacterContainerService& characterContainer,
                       CharacterControllerService& characterControll,
                       LevelStageConfigsFactory& levelStageConfigsFactory,
                       ToothPasteCleanSpender& toothPasteCleanSpender, ToothPasteShootService& shootService,
                       MouthTeethCleanerService& teethCleaner,
                       ToothPasteVolumesCollectorService& toothPasteVolumeCollector)
        : BaseLevelStageTransitor(characterContainer, characterControll, levelStageConfigsFactory,
                                  {&toothPasteCleanSpender, &shootService, &teethCleaner, &toothPasteVolumeCollector}),
          _kind(kind) {}

    LevelStageType StageType() const override { return _kind; }

private:
    LevelStageType _kind;
};

}  // namespace Varnik
