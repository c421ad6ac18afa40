#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/ui/EnumJson.h"

namespace Engine::UI {

// Sizes its own rect to what its content asks for (a text, or the children of a layout group),
// keeping the pivot where it is.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Fields(FieldVisitor& v) override;
};

inline constexpr EnumName<ContentSizeFitter::FitMode> FitModeNames[] = {
    {ContentSizeFitter::FitMode::Unconstrained, "Unconstrained"},
    {ContentSizeFitter::FitMode::MinSize, "MinSize"},
    {ContentSizeFitter::FitMode::PreferredSize, "PreferredSize"}};
inline void from_json(const nlohmann::json& j, ContentSizeFitter::FitMode& v) { EnumFromJson(j, v, FitModeNames); }
inline void to_json(nlohmann::json& j, const ContentSizeFitter::FitMode& v) { EnumToJson(j, v, FitModeNames); }

inline void ContentSizeFitter::Fields(FieldVisitor& v) { ENGINE_FIELDS(v, horizontalFit, verticalFit); }

}  // namespace Engine::UI
