/*
 * Makes each bullet by copying the configured template under the current level's object, or
 * without a parent when there is no level, and then passing the shot's data to Setup.
 */
#include "game/shooting/ToothPasteBulletFactory.h"

#include "game/level/ILevelProvider.h"
#include "game/level/Level.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"

namespace Varnik {

ToothPasteBullet& ToothPasteBulletFactory::Create(const ToothPasteBullet::Data& data) {
    Level* level = _levelProvider.Current();
    Engine::GameObject* copy = Engine::Instantiate(_config.Bullet(), level ? &level->GetGameObject() : nullptr);
    auto* bullet = copy->GetComponent<ToothPasteBullet>();
    if (!bullet) throw Engine::InvalidOperationException("The bullet template has no ToothPasteBullet at its root");
    // Setup returns the same bullet, so the caller can subscribe to its OnHit straight away.
    return bullet->Setup(data);
}

}  // namespace Varnik
