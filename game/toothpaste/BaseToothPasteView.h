#pragma once
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/scene/Component.h"

namespace Varnik {

// The tube's body, shaped by how full it is. The capacity presenter drives it; the models behind
// it are interchangeable.
class BaseToothPasteView : public Engine::Component {
public:
    // The fill shown when shooting begins.
    virtual float StartShootFactor() const = 0;
    // 0 empty .. 1 full.
    virtual void UpdateCapacity(float factor) = 0;
    // Follows the shot cycle (time since the last shot over the interval, 0..1) until disposed.
    virtual Engine::Rx::DisposablePtr StartShoot(Engine::Rx::Observable<float> shootFactor) = 0;
};

}  // namespace Varnik
