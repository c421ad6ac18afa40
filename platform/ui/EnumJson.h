#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "platform/ui/EnumName.h"

namespace Engine::UI {

// Enums are written by name in data files; an unknown name fails the load and lists the valid
// ones, instead of quietly becoming the first value.
template <class E>
void EnumFromJson(const nlohmann::json& j, E& out, std::span<const EnumName<E>> names) {
    if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        for (auto& n : names)
            if (text == n.name) {
                out = n.value;
                return;
            }
    }
    std::string expected = "expected one of";
    for (std::size_t i = 0; i < names.size(); ++i) expected += std::string(i ? ", " : " ") + names[i].name;
    throw nlohmann::json::type_error::create(302, expected, &j);
}

template <class E>
void EnumToJson(nlohmann::json& j, E value, std::span<const EnumName<E>> names) {
    for (auto& n : names)
        if (n.value == value) {
            j = n.name;
            return;
        }
    j = nullptr;
}

template <class E, std::size_t N>
void EnumFromJson(const nlohmann::json& j, E& out, const EnumName<E> (&names)[N]) {
    EnumFromJson(j, out, std::span<const EnumName<E>>(names));
}

template <class E, std::size_t N>
void EnumToJson(nlohmann::json& j, E value, const EnumName<E> (&names)[N]) {
    EnumToJson(j, value, std::span<const EnumName<E>>(names));
}

// The names of a table whose rows each have a `type` and a `name` (the table must outlive them).
template <class E, class Rows>
std::vector<EnumName<E>> EnumNamesOf(const Rows& rows) {
    std::vector<EnumName<E>> out;
    for (const auto& row : rows) out.push_back({row.type, row.name.c_str()});
    return out;
}

}  // namespace Engine::UI
