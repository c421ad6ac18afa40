#pragma once
#include <string>

#include "platform/ui/EnumJson.h"
#include "platform/ui/Graphic.h"

namespace Engine::UI {

// A sprite (by name; the renderer owns the pictures), plain or filled like a progress bar.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 fills from the left, 1 from the right; vertical: 0 from the bottom, 1 from the
    // top; radial: the start edge, 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    // Keeps the sprite's proportions inside the rect instead of stretching it.
    bool preserveAspect = false;

    void Fields(FieldVisitor& v) override;
};

inline constexpr EnumName<Image::Type> ImageTypeNames[] = {
    {Image::Type::Simple, "Simple"}, {Image::Type::Sliced, "Sliced"}, {Image::Type::Filled, "Filled"}};
inline void from_json(const nlohmann::json& j, Image::Type& v) { EnumFromJson(j, v, ImageTypeNames); }
inline void to_json(nlohmann::json& j, const Image::Type& v) { EnumToJson(j, v, ImageTypeNames); }

inline constexpr EnumName<Image::FillMethod> FillMethodNames[] = {{Image::FillMethod::Horizontal, "Horizontal"},
                                                                  {Image::FillMethod::Vertical, "Vertical"},
                                                                  {Image::FillMethod::Radial360, "Radial360"}};
inline void from_json(const nlohmann::json& j, Image::FillMethod& v) { EnumFromJson(j, v, FillMethodNames); }
inline void to_json(nlohmann::json& j, const Image::FillMethod& v) { EnumToJson(j, v, FillMethodNames); }

}  // namespace Engine::UI
