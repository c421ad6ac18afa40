/*
 * Keeps a text showing the player's level by subscribing to the stored level index. Inject has to
 * run before Awake, which throws if the storage is still missing.
 */
#include "game/ui/LevelLabelUI.h"

#include "platform/scene/Fields.h"

#include <string>

#include "game/progress/StorageService.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/GameObject.h"

namespace Varnik {

void LevelLabelUI::Inject(const Engine::DI::Container& container) { _storage = &container.Resolve<StorageService>(); }

void LevelLabelUI::Awake() {
    if (!_storage)
        throw Engine::InvalidOperationException("LevelLabelUI on " + GetGameObject().Path() + " has no StorageService");
    _subscriptions.Add(_storage->LevelIndex.Subscribe([this](int index) {
        // Index 0 reads "Level 1"; adding 1LL widens the sum, so the largest int can't overflow.
        if (_textMesh) _textMesh->text = "Level " + std::to_string(index + 1LL);
    }));
}

void LevelLabelUI::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _textMesh); }

}  // namespace Varnik
