#pragma once
#include <concepts>
#include <sstream>
#include <string>
#include <type_traits>

namespace Oskel {

namespace detail {
template <class T>
concept HasToString = requires(const T& key) {
    { ToString(key) } -> std::convertible_to<std::string>;
};
template <class T>
concept Streamable = requires(std::ostream& os, const T& key) {
    os << key;
};
}  // namespace detail

// A key as messages print it: an enumeration by its member name through a ToString(key) found
// next to the enumeration, else by its number; strings as they are; numbers in decimal.
template <class TKey>
std::string StateKeyText(const TKey& key) {
    if constexpr (detail::HasToString<TKey>) {
        return std::string(ToString(key));
    } else if constexpr (std::is_enum_v<TKey>) {
        return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<TKey>>(key)));
    } else if constexpr (std::is_convertible_v<const TKey&, std::string>) {
        return std::string(key);
    } else if constexpr (std::is_arithmetic_v<TKey>) {
        return std::to_string(key);
    } else if constexpr (detail::Streamable<TKey>) {
        std::ostringstream os;
        os << key;
        return os.str();
    } else {
        static_assert(detail::Streamable<TKey>, "state keys need a ToString(key) or operator<<");
    }
}

}  // namespace Oskel
