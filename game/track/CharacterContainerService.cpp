/*
 * Lists the tube reference as the holder's one field for the visitor.
 */
#include "game/track/CharacterContainerService.h"

#include "game/track/Character.h"

#include "platform/scene/Fields.h"

namespace Varnik {

void CharacterContainerService::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _character); }

}  // namespace Varnik
