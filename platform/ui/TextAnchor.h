#pragma once
#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/ui/EnumJson.h"

namespace Engine::UI {

// Where text sits in its rect, and where a layout group packs its children.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

inline constexpr EnumName<TextAnchor> TextAnchorNames[] = {
    {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
    {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
    {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
    {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
    {TextAnchor::LowerRight, "LowerRight"},
};
inline void from_json(const nlohmann::json& j, TextAnchor& v) { EnumFromJson(j, v, TextAnchorNames); }
inline void to_json(nlohmann::json& j, const TextAnchor& v) { EnumToJson(j, v, TextAnchorNames); }

// 0, 0.5 or 1 along x (left to right) and along y measured from the top (upper to lower),
// the way layouts walk their children.
inline Vector2 AlignmentFromTopLeft(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {float(i % 3) * 0.5f, float(i / 3) * 0.5f};
}

}  // namespace Engine::UI
