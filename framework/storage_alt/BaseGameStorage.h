#pragma once
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/storage_alt/IStorageProperty.h"
#include "platform/core/ForEach.h"
#include "platform/scene/Component.h"

namespace Oskelstore {

// A component holding storage properties as public fields; Load hands each its field name as
// written, and the property makes its own key from it (Volume -> VOLUME).
//
// C++ cannot list a class's fields, so a concrete storage declares them through
// OSKELSTORE_PROPERTIES, which writes the public fields and the list that Load walks from the same
// text: a property cannot be declared and then forgotten. Only the concrete class's list counts;
// a base class's list, and fields declared outside the macro, are not loaded.
//
// Scene data sets each property's defaults: {"Volume": {"_property": 0.5, "_debug": false}}.
class BaseGameStorage : public Engine::Component {
public:
    struct StorageField {
        std::string_view name;  // the field's name as written
        IStorageProperty* property;
        Engine::Serializable* data;  // the property's scene defaults
    };

    // In declaration order; a failure stops the loop and the properties before it stay loaded.
    void Load();
    void Fields(Engine::FieldVisitor& v) override;

    virtual std::vector<StorageField> StorageFields() { return {}; }
};

namespace detail {
template <class T>
void AddStorageField(std::vector<BaseGameStorage::StorageField>& out, std::string_view name, T& field) {
    if constexpr (std::is_base_of_v<IStorageProperty, T> && std::is_base_of_v<Engine::Serializable, T>)
        out.push_back({name, &field, &field});
}
}  // namespace detail

}  // namespace Oskelstore

// OSKELSTORE_PROPERTIES((StoragePropertyBool, MusicOn), (StoragePropertyFloat, Volume), ...)
// declares the public fields and the storage's list of them. Leaves the access at public.
#define OSKELSTORE_PROPERTIES(...)                                                      \
public:                                                                                 \
    ENGINE_FOR_EACH(OSKELSTORE_DECLARE, __VA_ARGS__)                                    \
    std::vector<::Oskelstore::BaseGameStorage::StorageField> StorageFields() override { \
        std::vector<::Oskelstore::BaseGameStorage::StorageField> fields;                \
        ENGINE_FOR_EACH(OSKELSTORE_LIST, __VA_ARGS__)                                   \
        return fields;                                                                  \
    }

#define OSKELSTORE_DECLARE(pair) OSKELSTORE_DECLARE_ pair
#define OSKELSTORE_DECLARE_(type, name) type name;
#define OSKELSTORE_LIST(pair) OSKELSTORE_LIST_ pair
#define OSKELSTORE_LIST_(type, name) ::Oskelstore::detail::AddStorageField(fields, #name, name);
