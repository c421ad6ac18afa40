/*
 * Shows an amount on a label and builds its flight as one tween sequence, which is returned for
 * the caller to follow.
 */
#include "game/hud/GameStatsMoneyLabelUI.h"

#include "platform/scene/Fields.h"

#include "game/hud/UIPlacement.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Screen.h"

namespace Varnik {

namespace Tw = Engine::Tweens;

std::string GameStatsMoneyLabelUI::FormatValue(int value) {
    if (value > 0) return "+" + std::to_string(value);
    return std::to_string(value);  // "-25" and "0" already read right
}

Tw::SequencePtr GameStatsMoneyLabelUI::Setup(int value, const Engine::Vector3& start, const Engine::Vector3& end) {
    GetGameObject().SetActive(true);
    if (_valueText) _valueText->text = FormatValue(value);
    UIPlacement::PlaceAt(GetGameObject(), start);

    Engine::Transform& self = GetTransform();
    // Pixels, taken from the screen's height at the start: on a screen 1000 high the label rises
    // 200.
    const float rise = 0.2f * static_cast<float>(Engine::UI::Screen::Main().Height());
    // The steps run one after another: 0.5 + 0.5 seconds to reach `end`, which FlightSeconds must
    // match, then 0.25 + 0.25 for the pop and the shrinking.
    return Tw::Sequence::Create()
        ->Append(Tw::DOMoveY(self, start.y + rise, 0.5f))
        ->Append(Tw::DOMove(self, end, 0.5f)->SetEase(Tw::Ease::InCubic))
        ->Append(Tw::DOScale(self, 1.25f, 0.25f))
        ->Append(Tw::DOScale(self, 0.0f, 0.25f));
}

void GameStatsMoneyLabelUI::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _valueText); }

}  // namespace Varnik
