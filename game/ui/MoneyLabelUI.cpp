/*
 * Writes the wallet's amount into a text and punches its scale whenever the subscription delivers
 * a value. Inject has to supply the wallet before Awake subscribes, or Awake throws.
 */
#include "game/ui/MoneyLabelUI.h"

#include "platform/scene/Fields.h"

#include <string>

#include "game/progress/Wallet.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"

namespace Varnik {

void MoneyLabelUI::Inject(const Engine::DI::Container& container) { _wallet = &container.Resolve<Wallet>(); }

void MoneyLabelUI::Awake() {
    if (!_wallet)
        throw Engine::InvalidOperationException("MoneyLabelUI on " + GetGameObject().Path() + " has no Wallet");
    _subscriptions.Add(_wallet->Money().Subscribe([this](int money) { UpdateText(money); }));
}

void MoneyLabelUI::OnDestroy() {
    // Unsubscribing comes first, so no late amount can start another punch after the kill. The
    // punch isn't linked to a game object, which is why it is ended by hand.
    _subscriptions.Dispose();
    if (_popupAnimation) _popupAnimation->Kill();
}

void MoneyLabelUI::UpdateText(int money) {
    if (!_textMesh) return;
    _textMesh->text = std::to_string(money);
    // Back to the rest scale first, so the new punch never starts from a swollen label.
    if (_popupAnimation) {
        _popupAnimation->Complete();
        _popupAnimation->Kill();
    }
    // The punch adds up to a fifth of the scale on each axis and settles within a second.
    _popupAnimation = Engine::Tweens::DOPunchScale(_textMesh->GetTransform(), Engine::Vector3(0.2f), 1.0f, 3, 1.0f);
}

void MoneyLabelUI::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _textMesh); }

}  // namespace Varnik
