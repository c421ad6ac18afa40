#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Varnik {

class MouthToothProps;

// A head's mouth: sets every tooth up when the head is created, so that the teeth are dirty and
// showing it before the tube arrives.
class HeadTeeth : public Engine::Component {
public:
    static constexpr int TeethCount = 12;
    static constexpr int TeethInRow = 6;
    void Fields(Engine::FieldVisitor& v) override;
    void Awake() override;

    std::vector<Engine::Ref<MouthToothProps>> _teeth;
};

}  // namespace Varnik
