#pragma once
#include <string>
#include <typeinfo>

namespace Engine {

// Readable class names for messages and data files.
std::string FullTypeName(const std::type_info& type);    // "Varnik::ToothProps"
std::string DottedTypeName(const std::type_info& type);  // "Varnik.ToothProps"
std::string ShortTypeName(const std::type_info& type);   // "ToothProps"

}  // namespace Engine
