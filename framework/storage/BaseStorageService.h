#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/storage/IStorageProperty.h"
#include "framework/storage/IStorageService.h"
#include "platform/core/ForEach.h"
#include "platform/scene/Component.h"

namespace Oskel {

// A component that holds storage properties as public fields and loads them in order, each under
// its field name upper-cased (LevelIndex -> LEVELINDEX).
//
// C++ cannot list a class's fields, so a concrete service declares its properties through
// OSKEL_STORAGE_PROPERTIES, which writes the public fields and the list that Load walks from the
// same text: a property cannot be declared without being loaded. Only the list of the concrete
// class counts: properties declared by a base service, and fields declared outside the macro
// (private ones, or anything that is not a storage property), are not loaded.
//
// Scene data sets each property's defaults: {"Money": {"_value": 5, "_isDebug": false}}; both
// members, and the whole entry, may be left out.
class BaseStorageService : public Engine::Component, public IStorageService {
public:
    struct StorageField {
        std::string_view name;  // the field's name as written
        IStorageProperty* property;
        Engine::Serializable* data;  // the property's scene defaults
    };

    // A failure stops the loop; the properties before it stay loaded.
    void Load() override;
    // A quiet moment for the store to tidy its file (see IKeyValueStore::Checkpoint).
    void Checkpoint();
    // Runs `changes`; what they store reaches the save in one write (see IKeyValueStore::BeginBatch).
    void Together(const std::function<void()>& changes);
    void Fields(Engine::FieldVisitor& v) override;

    // The declared properties, in declaration order.
    virtual std::vector<StorageField> StorageFields() { return {}; }

    // Upper case by fixed ASCII rules, whatever the device's locale.
    static std::string KeyOf(std::string_view fieldName);
    // The key a declared property is saved under; empty for one this service does not declare.
    std::string KeyOf(const IStorageProperty& property);
};

namespace detail {
template <class T>
void AddStorageField(std::vector<BaseStorageService::StorageField>& out, std::string_view name, T& field) {
    if constexpr (std::is_base_of_v<IStorageProperty, T> && std::is_base_of_v<Engine::Serializable, T>)
        out.push_back({name, &field, &field});
}
}  // namespace detail

}  // namespace Oskel

// OSKEL_STORAGE_PROPERTIES((StoragePropertyInt, LevelIndex), (StoragePropertyInt, Money), ...)
// declares the public fields and the service's list of them. Leaves the access at public.
#define OSKEL_STORAGE_PROPERTIES(...)                                                 \
public:                                                                               \
    ENGINE_FOR_EACH(OSKEL_STORAGE_DECLARE, __VA_ARGS__)                               \
    std::vector<::Oskel::BaseStorageService::StorageField> StorageFields() override { \
        std::vector<::Oskel::BaseStorageService::StorageField> fields;                \
        ENGINE_FOR_EACH(OSKEL_STORAGE_LIST, __VA_ARGS__)                              \
        return fields;                                                                \
    }

#define OSKEL_STORAGE_DECLARE(pair) OSKEL_STORAGE_DECLARE_ pair
#define OSKEL_STORAGE_DECLARE_(type, name) type name;
#define OSKEL_STORAGE_LIST(pair) OSKEL_STORAGE_LIST_ pair
#define OSKEL_STORAGE_LIST_(type, name) ::Oskel::detail::AddStorageField(fields, #name, name);
