/*
 * Walks the list from StorageFields to load the properties, find their keys and read or write
 * their scene data, so all three go by the same field names. Load comes first: a property gets its
 * key there.
 */
#include "framework/storage/BaseStorageService.h"

#include "platform/scene/Fields.h"

#include "platform/core/Current.h"
#include "platform/store/KeyValueStore.h"

namespace Oskel {

std::string BaseStorageService::KeyOf(std::string_view fieldName) {
    std::string key(fieldName);
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

// Matches by address, so two properties holding equal values are still told apart.
std::string BaseStorageService::KeyOf(const IStorageProperty& property) {
    for (const StorageField& field : StorageFields())
        if (field.property == &property) return KeyOf(field.name);
    return {};
}

void BaseStorageService::Load() {
    for (const StorageField& field : StorageFields()) field.property->LoadProperty(KeyOf(field.name));
}

void BaseStorageService::Checkpoint() {
    if (auto* store = Engine::Current<Engine::IKeyValueStore>::Get()) store->Checkpoint();
}

// The batch object lives until `changes` returns or throws, so it spans every write made inside.
void BaseStorageService::Together(const std::function<void()>& changes) {
    Engine::KeyValueBatch batch(Engine::Current<Engine::IKeyValueStore>::Get());
    changes();
}

void BaseStorageService::Fields(Engine::FieldVisitor& v) {
    for (const StorageField& field : StorageFields())
        Engine::NestedValueField(v, field.name, *field.data, "expected {\"_value\": ..., \"_isDebug\": ...}");
}

}  // namespace Oskel
