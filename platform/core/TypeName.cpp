/*
 * Makes readable type names from std::type_info. FullTypeName demangles through the C++ ABI, and
 * the other two functions rework the string it returns.
 */
#include "platform/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
    // fails, the raw name is used.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return (status == 0 && d) ? std::string(d.get()) : std::string(type.name());
}

std::string DottedTypeName(const std::type_info& type) {
    std::string full = FullTypeName(type), out;
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += full[i];
        }
    }
    return out;
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = FullTypeName(type);
    // Only the part before the first '<' is searched, so A::Box<B::C> gives Box<B::C> rather than
    // C>.
    std::string head = full.substr(0, full.find('<'));
    auto pos = head.rfind("::");
    return pos == std::string::npos ? full : full.substr(pos + 2);
}

}  // namespace Engine
