/*
 * Caches the spline once it is found; while the reference is empty, each call searches again and
 * may return null.
 */
#include "game/track/LevelTrack.h"

#include "platform/scene/GameObject.h"

namespace Varnik {

Engine::Spline* LevelTrack::Spline() {
    if (!_spline) _spline.Reset(GetComponent<Engine::Spline>());
    return _spline.Get();
}

}  // namespace Varnik
