#pragma once
#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {
class FieldVisitor;
}

namespace Varnik {

// Reads an object written inside another asset (a stage config in the table of stage kinds, an
// environment in the list) through the fields its Fields() declares: a key missing keeps the
// default (unless the field is required), a key it doesn't declare fails the load, naming `what`
// the object is.
void ReadDeclaredFields(const nlohmann::json& j, std::string_view what,
                        const std::function<void(Engine::FieldVisitor&)>& fields);
// Writes the declared fields back as one object.
void WriteDeclaredFields(nlohmann::json& j, const std::function<void(Engine::FieldVisitor&)>& fields);

}  // namespace Varnik
