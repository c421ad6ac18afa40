#pragma once
#include <string>

#include "game/upgrades/UpgradeType.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace Varnik {

// The look of a gate: its number, step and stat name, the frame and panel colours by sign, and a
// punch of the gate on every change. The shown strings and chosen material names are kept here
// too, so that a gate without labels or renderers still says what it would show.
class GatePresenter {
public:
    void Setup(int factor, int value, UpgradeType upgradeType);
    void Update(int value);

    const std::string& ValueText() const { return _valueText; }
    const std::string& FactorText() const { return _factorText; }
    const std::string& TitleText() const { return _titleText; }
    const std::string& BorderMaterial() const { return _borderMaterial; }
    const std::string& FieldMaterial() const { return _fieldMaterial; }
    const Engine::Tweens::TweenPtr& Tween() const { return _tween; }

    // Declared flat in the owning gate's fields.
    void Fields(Engine::FieldVisitor& v);

    // Numbers as gates show them: +5, -3, and a bare 0.
    static std::string FormatNumber(int value);

    Engine::Ref<Engine::Transform> _gate;
    Engine::Ref<Engine::Renderer> _borderRenderer;
    std::string _positiveBorder = "GateBorderPositive";
    std::string _negateBorder = "GateBorderNegative";
    Engine::Ref<Engine::Renderer> _fieldRenderer;
    std::string _positiveField = "GateFieldPositive";
    std::string _negateField = "GateFieldNegative";
    Engine::Ref<Engine::TextMesh> _valueTextMesh;
    Engine::Ref<Engine::TextMesh> _factorTextMesh;
    Engine::Ref<Engine::TextMesh> _titleTextMesh;

private:
    std::string _valueText;
    std::string _factorText;
    std::string _titleText;
    std::string _borderMaterial;
    std::string _fieldMaterial;
    Engine::Tweens::TweenPtr _tween;
};

}  // namespace Varnik
