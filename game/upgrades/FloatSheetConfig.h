#pragma once
#include <vector>

#include "framework/installers/ConfigAsset.h"
#include "game/upgrades/InlineConfig.h"

namespace Varnik {

// One column of numbers by level (a stat's bonus or its price per level).
class FloatSheetConfig : public Oskel::ConfigAsset<FloatSheetConfig> {
public:
    int Length() const { return static_cast<int>(_values.size()); }
    // Past either end the nearest entry: a stat stops growing at the last level of its sheet.
    // An empty sheet fails at load; one made in code throws std::out_of_range here.
    float GetValue(int index) const;

    void Fields(Engine::FieldVisitor& v) override;

    std::vector<float> _values;
};

inline void from_json(const nlohmann::json& j, FloatSheetConfig& sheet) {
    InlineConfig::Read(j, sheet, "FloatSheetConfig");
}
inline void to_json(nlohmann::json& j, const FloatSheetConfig& sheet) {
    FloatSheetConfig copy = sheet;
    j = InlineConfig::Write(copy);
}

}  // namespace Varnik
