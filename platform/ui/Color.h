#pragma once
#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"

namespace Engine::UI {

// RGBA in 0..1. Multiplying two colours tints one by the other, the way UI tints stack.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    bool operator==(const Color&) const = default;

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Vector4 ToVector() const { return {r, g, b, a}; }
    // Perceived brightness, used to grey a colour out.
    float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }

    static Color Lerp(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

// Data files write a colour as [r, g, b] or [r, g, b, a].
void from_json(const nlohmann::json& j, Color& c);
void to_json(nlohmann::json& j, const Color& c);

}  // namespace Engine::UI
