#pragma once
#include "game/level/LevelStageType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Varnik {

class LevelTrack;

// The root of one stage of a level: its kind, and the track it is played on.
class LevelStage : public Engine::Component {
public:
    LevelStageType Type() const { return _stageType; }
    // The first track on this object or its active descendants, in hierarchy order; kept once found.
    LevelTrack* Track();
    // Puts every prop of this stage that is placed by track coordinates onto the track. Done on
    // waking, before the props below wake, so they start where the level file puts them.
    void PlaceProps();

    void Awake() override { PlaceProps(); }

    void Fields(Engine::FieldVisitor& v) override;

    LevelStageType _stageType = LevelStageType::Collect;

private:
    Engine::Ref<LevelTrack> _track;
};

}  // namespace Varnik
