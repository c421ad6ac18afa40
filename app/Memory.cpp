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

void ScreenChanges::Frame(GameSession& session) {
    const auto state = session.Resolve<GameStateMachine>().CurrentState();
    if (state != _shown) GiveBack();
    _shown = state;
}

}  // namespace Varnik::App::Memory
