#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace Varnik {

// A veil over the game while its window is unfocused or minimised. The game's frames stop then,
// so whoever runs them (the window) shows and hides it.
class PausedOverlayUI : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> _overlay;

    void SetShown(bool shown) {
        if (_overlay && _overlay->GetGameObject().ActiveSelf() != shown) _overlay->GetGameObject().SetActive(shown);
    }
    bool IsShown() const { return _overlay && _overlay->GetGameObject().ActiveSelf(); }

    void Fields(Engine::FieldVisitor& v) override { ENGINE_FIELDS(v, _overlay); }
};

}  // namespace Varnik
