#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Varnik {

class Character;

// Holds the scene's one tube, so that services can find it through the container.
class CharacterContainerService : public Engine::Component {
public:
    Varnik::Character* Character() const { return _character.Get(); }

    void Fields(Engine::FieldVisitor& v) override;

    Engine::Ref<Varnik::Character> _character;
};

}  // namespace Varnik
