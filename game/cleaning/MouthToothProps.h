#pragma once
#include <string>

#include "game/teeth/MouthToothData.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Engine {
class SkinnedMeshRenderer;
}

namespace Varnik {

class MouthToothCaries;
class MouthToothPropsTrigger;

// One tooth in a head's mouth: its dirt record, its look and its reward for being cleaned.
class MouthToothProps : public Engine::Component {
public:
    MouthToothProps();
    void Fields(Engine::FieldVisitor& v) override;

    int Reward() const { return _reward; }
    const MouthToothData& Data() const { return _data; }
    // The fields if set, else found on the tooth or below and cached.
    MouthToothCaries* Caries();
    MouthToothPropsTrigger* Trigger();
    Engine::Vector3 Center();
    float Radius();

    // Initialises the record (once) and shows it.
    void Setup();
    // Nothing at all on a clear tooth.
    void Clean(float cleanValue);
    // Shows the full dirt on the material; a designer's aid, the game never calls it.
    void PreviewInEditor();

    int _reward = 0;
    Engine::Ref<Engine::SkinnedMeshRenderer> _toothRenderer;
    MouthToothData _data;
    Engine::Ref<MouthToothCaries> _cariesPresenter;
    Engine::Ref<MouthToothPropsTrigger> _trigger;

private:
    void InitPresenter();
    void UpdatePresenter();
    void ShowDirt();

    int _dirtinessId;
};

}  // namespace Varnik
