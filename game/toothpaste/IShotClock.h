#pragma once
#include "platform/rx/Observable.h"

namespace Varnik {

// The gun's pace as the tube's look follows it: progress towards the next shot, 0..1, every
// frame while shooting (1 on a frame that fires). The gun implements it; the paste display only
// listens.
class IShotClock {
public:
    virtual ~IShotClock() = default;
    virtual Engine::Rx::Observable<float> ShotProgress() = 0;
};

}  // namespace Varnik
