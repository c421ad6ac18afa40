#pragma once
#include "framework/installers/ConfigAsset.h"
#include "game/upgrades/FloatSheetConfig.h"
#include "game/upgrades/InlineConfig.h"
#include "game/upgrades/UpgradeValueData.h"

namespace Varnik {

// The tables of one stat: base value, clamp range for the run, bonus and price per level.
class UpgradeValuesConfig : public Oskel::ConfigAsset<UpgradeValuesConfig> {
public:
    // The two sheets clamp the level each on its own, so they may differ in length.
    UpgradeValueData GetData(UpgradeType type, int level) const {
        UpgradeValueData data;
        data.Type = type;
        data.Level = level;
        data.Cost = Engine::Math::SaturatingToInt(_costSheet.GetValue(level));  // truncates toward zero
        data.BaseValue = _baseValue;
        data.AdditionValue = _valuesSheet.GetValue(level);
        data.IsMaxed = level >= _valuesSheet.Length() - 1;
        data.MinMaxValue = _minMaxValue;
        return data;
    }

    void Fields(Engine::FieldVisitor& v) override;

    float _baseValue = 0;
    Engine::Vector2 _minMaxValue{0.0f};
    FloatSheetConfig _valuesSheet;
    FloatSheetConfig _costSheet;
};

inline void from_json(const nlohmann::json& j, UpgradeValuesConfig& config) {
    InlineConfig::Read(j, config, "UpgradeValuesConfig");
}
inline void to_json(nlohmann::json& j, const UpgradeValuesConfig& config) {
    UpgradeValuesConfig copy = config;
    j = InlineConfig::Write(copy);
}

}  // namespace Varnik
