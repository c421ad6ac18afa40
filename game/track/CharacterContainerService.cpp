#include "game/track/CharacterContainerService.h"

#include "game/track/Character.h"

#include "platform/scene/Fields.h"

namespace Varnik {

void CharacterContainerService::Fields(Engine::FieldVisitor& v) { v.Field("_character", _character); }

}  // namespace Varnik
