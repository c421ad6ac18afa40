#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/level/LevelStage.h"
#include "game/level/LevelTrack.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace Varnik {

class Level;

// A rule a level must pass to load, declared by the feature whose pieces it is about: it says why
// the level fails it, or nothing. When it runs, the stages are laid end to end, every stage has a
// track and the props stand where the tube will meet them.
using LevelCheck = std::function<std::string(Level& level, const std::vector<LevelStage*>& stages)>;

// The features' rules, in the order they were added (the first fault found is the one reported).
class LevelChecks {
public:
    void Add(LevelCheck check) { _checks.push_back(std::move(check)); }
    const std::vector<LevelCheck>& All() const { return _checks; }

private:
    std::vector<LevelCheck> _checks;
};

// `stage "name" (Kind)`, as faults name a stage.
std::string Named(LevelStage& stage);

// Whether the tube on `stage`'s track runs through a volume carrying marker T that belongs to
// this stage (not to a stage nested below it).
template <class T>
bool ReachesOwn(LevelStage& stage) {
    for (T* marker : stage.GetGameObject().GetComponentsInChildren<T>(true)) {
        if (marker->template GetComponentInParent<LevelStage>() != &stage) continue;
        for (auto* volume : marker->GetGameObject().template GetComponents<Engine::Collider>())
            if (stage.Track()->Reaches(*volume)) return true;
    }
    return false;
}

}  // namespace Varnik
