/*
 * Turns stats and their values into the texts that players read. The wording and the number of
 * decimals come from the stat's table row; GetUpgradeValueText formats each number with
 * FormatUpgradeValue, then evens out their decimals. A type without a row gets empty names and the
 * default wording.
 */
#include "game/upgrades/UpgradesUtils.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/upgrades/Stats.h"

namespace Varnik {

std::string UpgradesUtils::GetUpgradeName(UpgradeType upgradeType) {
    const StatRow* row = FindStat(upgradeType);
    return row ? row->label : "";
}

std::string UpgradesUtils::GetUpgradeShortName(UpgradeType upgradeType) {
    const StatRow* row = FindStat(upgradeType);
    return row ? row->shortName : "";
}

namespace {

StatRow::Wording WordingOf(UpgradeType type) {
    const StatRow* row = FindStat(type);
    return row ? row->wording : StatRow::Wording{};
}

}  // namespace

std::string UpgradesUtils::FormatUpgradeValue(UpgradeType upgradeType, float value) {
    const StatRow::Wording w = WordingOf(upgradeType);
    double v = static_cast<double>(value);
    // Half a unit of the last decimal: with two decimals the limit is 0.005, so -0.004 becomes 0
    // before formatting can keep its sign.
    if (std::abs(v) < 0.5 * std::pow(10.0, -w.maxDecimals)) v = 0.0;  // no "-0.0"
    std::string text = fmt::format("{:.{}f}", v, w.maxDecimals);
    const size_t point = text.find('.');
    if (point != std::string::npos) {
        // Trailing zeros go, but only down to minDecimals. For Power (1 to 2 decimals) "1.20"
        // becomes "1.2" and "1.00" stops at "1.0"; for Range (0 to 1) "12.0" loses its zero and
        // then its point.
        size_t keep = point + 1 + static_cast<size_t>(w.minDecimals);
        size_t end = text.size();
        while (end > keep && text[end - 1] == '0') --end;
        if (end == point + 1) --end;  // no decimals left: no point either
        text.resize(end);
    }
    return text;
}

std::string UpgradesUtils::GetUpgradeValueText(const UpgradeValueData& current, const UpgradeValueData& next) {
    const StatRow::Wording w = WordingOf(current.Type);
    // A run bonus of 0 still applies the clamp, so the text shows what a run starts with, not the
    // raw table sum.
    std::string now = FormatUpgradeValue(current.Type, current.EvaluateValue(0.0f));
    const std::string& closing = w.closing;
    if (current.IsMaxed) return fmt::format("{}\n{}{}{}", w.caption, now, w.unit, closing);
    std::string then = FormatUpgradeValue(next.Type, next.EvaluateValue(0.0f));
    // Both numbers with as many decimals, so the eye compares like with like: "0.390 → 0.375".
    auto decimals = [](const std::string& text) {
        const size_t point = text.find('.');
        return point == std::string::npos ? size_t{0} : text.size() - point - 1;
    };
    auto pad = [&](std::string& text, size_t count) {
        if (decimals(text) >= count) return;
        if (text.find('.') == std::string::npos) text += '.';
        text.append(count - decimals(text), '0');
    };
    // The longer number sets the count: "0.39" beside "0.375" gives 3 and becomes "0.390", while
    // "12" beside "12.5" first gains a point, then a zero.
    const size_t count = std::max(decimals(now), decimals(then));
    pad(now, count);
    pad(then, count);
    return fmt::format("{}\n{}{} \u2192 {}{}{}", w.caption, now, w.unit, then, w.unit, closing);
}

}  // namespace Varnik
