#include "app/Memory.h"

#include <malloc.h>

#include "app/GameSession.h"

namespace Varnik::App::Memory {

void Configure() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

void GiveBack() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

ScreenChanges::ScreenChanges(GameSession& session) {
    // The first state heard is the first screen; states entered within one frame count once.
    _states = session.Resolve<IGameFlowStateProvider>().StateStream().Subscribe(
        [this](const GameFlowState&) { _changed = true; });
}

ScreenChanges::~ScreenChanges() {
    if (_states) _states->Dispose();
}

void ScreenChanges::Frame() {
    if (!_changed) return;
    _changed = false;
    GiveBack();
}

}  // namespace Varnik::App::Memory
