/*
 * Walks the concrete storage's StorageFields list, rebuilt on each call, to load its properties
 * and to expose their defaults.
 */
#include "framework/storage_alt/BaseGameStorage.h"

#include "platform/scene/Fields.h"

#include <nlohmann/json.hpp>
#include <string>

namespace Oskelstore {

void BaseGameStorage::Load() {
    // Load takes a std::string, and a string_view does not convert to one implicitly.
    for (const StorageField& field : StorageFields()) field.property->Load(std::string(field.name));
}

void BaseGameStorage::Fields(Engine::FieldVisitor& v) {
    for (const StorageField& field : StorageFields())
        Engine::NestedValueField(v, field.name, *field.data, "expected {\"_property\": ..., \"_debug\": ...}");
}

}  // namespace Oskelstore
