#pragma once
#include "game/stages/ILevelStageTransitor.h"
#include "game/stages/LevelStageType.h"
#include "platform/core/Math.h"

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

// What every transitor does the same way: set the tube up on a stage, and the one-second move to
// the next stage's start with the camera gliding and the tube taking the new pose.
class BaseLevelStageTransitor : public ILevelStageTransitor {
protected:
    BaseLevelStageTransitor(CharacterContainerService& characterContainer,
                            CharacterControllerService& characterControll,
                            LevelStageConfigsFactory& levelStageConfigsFactory)
        : _characterContainer(characterContainer),
          _characterControll(characterControll),
          _levelStageConfigsFactory(levelStageConfigsFactory) {}

    enum class Pose { Collect, Clean, Shoot };
    static constexpr float TransitionDuration = 1.0f;

    Character& TheCharacter() const;
    const LevelStageConfig& ConfigOf(LevelStage& stage) const;
    // Steps 2 to 4 of a transition: track, camera and pose of the next stage over one second.
    void MoveTo(LevelStage& nextStage, Pose pose);

    CharacterContainerService& _characterContainer;
    CharacterControllerService& _characterControll;
    LevelStageConfigsFactory& _levelStageConfigsFactory;
};

class CollectLevelStageTransitor : public BaseLevelStageTransitor {
public:
    CollectLevelStageTransitor(CharacterContainerService& characterContainer,
                               CharacterControllerService& characterControll,
                               LevelStageConfigsFactory& levelStageConfigsFactory,
                               ToothPasteCleanSpender& toothPasteCleanSpender, ToothPasteShootService& shootService,
                               MouthTeethCleanerService& teethCleaner)
        : BaseLevelStageTransitor(characterContainer, characterControll, levelStageConfigsFactory),
          _toothPasteCleanSpender(toothPasteCleanSpender),
          _shootService(shootService),
          _teethCleaner(teethCleaner) {}

    LevelStageType StageType() const override { return LevelStageType::Collect; }
    void Init(LevelStage& stage) override;
    void Begin(LevelStage& stage) override;
    Engine::Async::Task<> TransitTo(LevelStage& nextStage) override;

private:
    Engine::Async::Task<> ToCleanStage(LevelStage& nextStage);
    Engine::Async::Task<> ToShootStage(LevelStage& nextStage);

    ToothPasteCleanSpender& _toothPasteCleanSpender;
    ToothPasteShootService& _shootService;
    MouthTeethCleanerService& _teethCleaner;
};

class CleanLevelStageTransitor : public BaseLevelStageTransitor {
public:
    CleanLevelStageTransitor(CharacterContainerService& characterContainer,
                             CharacterControllerService& characterControll,
                             LevelStageConfigsFactory& levelStageConfigsFactory,
                             ToothPasteCleanSpender& toothPasteCleanSpender, ToothPasteShootService& shootService,
                             MouthTeethCleanerService& teethCleaner)
        : BaseLevelStageTransitor(characterContainer, characterControll, levelStageConfigsFactory),
          _toothPasteCleanSpender(toothPasteCleanSpender),
          _shootService(shootService),
          _teethCleaner(teethCleaner) {}

    LevelStageType StageType() const override { return LevelStageType::Clean; }
    void Init(LevelStage& stage) override;
    void Begin(LevelStage& stage) override;
    Engine::Async::Task<> TransitTo(LevelStage& nextStage) override;

private:
    Engine::Async::Task<> ToCollectStage(LevelStage& nextStage);
    Engine::Async::Task<> ToShootStage(LevelStage& nextStage);

    ToothPasteCleanSpender& _toothPasteCleanSpender;
    ToothPasteShootService& _shootService;
    MouthTeethCleanerService& _teethCleaner;
};

class ShootLevelStageTransitor : public BaseLevelStageTransitor {
public:
    ShootLevelStageTransitor(CharacterContainerService& characterContainer,
                             CharacterControllerService& characterControll,
                             LevelStageConfigsFactory& levelStageConfigsFactory, ToothPasteShootService& shootService,
                             ToothPasteVolumesCollectorService& toothPasteVolumeCollector)
        : BaseLevelStageTransitor(characterContainer, characterControll, levelStageConfigsFactory),
          _shootService(shootService),
          _toothPasteVolumeCollector(toothPasteVolumeCollector) {}

    LevelStageType StageType() const override { return LevelStageType::Shoot; }
    void Init(LevelStage& stage) override;
    void Begin(LevelStage& stage) override;
    Engine::Async::Task<> TransitTo(LevelStage& nextStage) override;

private:
    Engine::Async::Task<> ToCollectStage(LevelStage& nextStage);
    Engine::Async::Task<> ToShootStage(LevelStage& nextStage);

    ToothPasteShootService& _shootService;
    ToothPasteVolumesCollectorService& _toothPasteVolumeCollector;
};

class FinalShootLevelStageTransitor : public ShootLevelStageTransitor {
public:
    using ShootLevelStageTransitor::ShootLevelStageTransitor;
    LevelStageType StageType() const override { return LevelStageType::FinalShoot; }
};

}  // namespace Varnik
