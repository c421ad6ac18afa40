#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace Varnik {

// The caries spots of one tooth: its children, in child order. As the caries goes, spots from the
// last one down fly off the tooth and shrink away; they stay in the hierarchy at scale 0.
class MouthToothCaries : public Engine::Component {
public:
    void Fields(Engine::FieldVisitor& v) override;

    int CariesCount() const;
    // Index of the last spot still in place; -1 when every spot has gone.
    int CariesCleaned() const { return _cariesCleaned; }

    // Shows (with every spot back in place) or hides the spots.
    void Init(bool isShow);
    // Sends off every spot whose index share i / count is at or above `cleanFactor`, away from
    // `center` (a world position), all in one go.
    void Clean(float cleanFactor, const Engine::Vector3& center);

    int _cariesCleaned = -1;
};

}  // namespace Varnik
