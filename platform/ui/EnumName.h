#pragma once

namespace Engine::UI {

// One member of an enum and the name data files write for it (see EnumJson.h).
template <class E>
struct EnumName {
    E value;
    const char* name;
};

}  // namespace Engine::UI
