#include "framework/storage_alt/BaseGameStorage.h"

#include <nlohmann/json.hpp>
#include <string>

namespace Oskelstore {

namespace {

// Reads or writes the plain value fields of one property inside its JSON object.
class ObjectFields final : public Engine::FieldVisitor {
public:
    explicit ObjectFields(const nlohmann::json* source) : _source(source) {}
    void Value(std::string_view name, std::function<void(const nlohmann::json&)> read,
               std::function<nlohmann::json()> write) override {
        if (!_source) {
            written[std::string(name)] = write();
            return;
        }
        if (auto it = _source->find(name); it != _source->end()) read(*it);
    }
    void Reference(std::string_view, const std::type_info&, std::function<bool(Engine::GameObject&)>) override {}
    void ReferenceList(std::string_view, const std::type_info&, std::function<void()>,
                       std::function<bool(Engine::GameObject&)>) override {}
    void PrefabLink(std::string_view, std::function<void(Engine::PrefabPtr)>) override {}
    void PrefabList(std::string_view, std::function<void(std::vector<Engine::PrefabPtr>)>) override {}

    nlohmann::json written = nlohmann::json::object();

private:
    const nlohmann::json* _source;  // null: writing
};

}  // namespace

void BaseGameStorage::Load() {
    for (const StorageField& field : StorageFields()) field.property->Load(std::string(field.name));
}

void BaseGameStorage::Fields(Engine::FieldVisitor& v) {
    for (const StorageField& field : StorageFields()) {
        Engine::Serializable* data = field.data;
        v.Value(
            field.name,
            [data](const nlohmann::json& j) {
                if (!j.is_object())
                    throw nlohmann::json::type_error::create(302, "expected {\"_property\": ..., \"_debug\": ...}", &j);
                ObjectFields reader(&j);
                data->Fields(reader);
            },
            [data]() {
                ObjectFields writer(nullptr);
                data->Fields(writer);
                return writer.written;
            });
    }
}

}  // namespace Oskelstore
