/*
 * Runs Setup on each listed tooth from Awake, skipping empty entries, so a mouth may have gaps.
 */
#include "game/cleaning/HeadTeeth.h"

#include "platform/scene/Fields.h"

#include "game/cleaning/MouthToothProps.h"
#include "platform/scene/GameObject.h"

namespace Varnik {

void HeadTeeth::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _teeth); }

void HeadTeeth::Awake() {
    for (auto& tooth : _teeth)
        if (auto* t = tooth.Get()) t->Setup();
}

}  // namespace Varnik
