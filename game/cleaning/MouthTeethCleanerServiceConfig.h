#pragma once
#include "framework/installers/ConfigAsset.h"

namespace Varnik {

// Tuning of the clean stage: how much cleaning a unit of paste buys, and how fast paste drains.
class MouthTeethCleanerServiceConfig : public Oskel::ConfigAsset<MouthTeethCleanerServiceConfig> {
public:
    float CleanPowerFactor() const { return _cleanPowerFactor; }
    // Largest drain per second, in paste units.
    float ToothPasteSpendFactor() const { return _toothPasteSpendFactor; }

    void Fields(Engine::FieldVisitor& v) override;

    float _cleanPowerFactor = 0.0f;
    float _toothPasteSpendFactor = 0.0f;
};

}  // namespace Varnik
