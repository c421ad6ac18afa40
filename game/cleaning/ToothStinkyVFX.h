#pragma once
#include <string>

#include "platform/async/Task.h"
#include "platform/rx/Disposable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Varnik {

class BaseToothProps;
class MouthToothData;
class MouthToothProps;

// A stink cloud over a very dirty tooth (full dirt look of 1 or more): it plays until the tooth's
// dirt is down to 0.1 and never comes back. On a less dirty tooth the effect removes itself.
class ToothStinkyVFX : public Engine::Component {
public:
    void Fields(Engine::FieldVisitor& v) override;
    void Start() override;
    uint8_t FrameCalls() const override { return StartCall; }
    void OnDestroy() override;

    // One of the two is set: a shootable tooth, else a mouth tooth.
    Engine::Ref<BaseToothProps> _tooth;
    Engine::Ref<MouthToothProps> _mouthTooth;

private:
    // Null when neither tooth is set.
    const MouthToothData* Data() const;
    // Waits a frame so that the tooth records have been set up.
    static Engine::Async::Task<> Begin(Engine::Ref<ToothStinkyVFX> self);
    void Decide();

    Engine::Rx::DisposablePtr _stopWhenClean;
};

}  // namespace Varnik
