#pragma once
#include <string>

#include "game/level/ILevelProvider.h"
#include "game/level/Level.h"
#include "game/progress/LevelsStorage.h"
#include "game/progress/StorageService.h"
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace Varnik {

// Turns the stored level index into the one level in the scene.
class LevelService : public ILevelProvider {
public:
    LevelService(StorageService& gameStorage, LevelsStorage& levelsStorage)
        : _gameStorage(gameStorage), _levelsStorage(levelsStorage) {}

    Level* Current() const override { return _current.Get(); }

    // Destroys the previous level and builds the one of the current index (which moves on when a
    // level's reward is taken: LevelResultService::TakeReward).
    void BuildLevel();

private:
    // The level's light, sky and colours from the environment it names.
    static void DressLevel(Level& level, const std::string& file);

    StorageService& _gameStorage;
    LevelsStorage& _levelsStorage;
    Engine::Ref<Level> _current;
};

}  // namespace Varnik
