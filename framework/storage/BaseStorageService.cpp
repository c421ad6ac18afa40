#include "framework/storage/BaseStorageService.h"

#include <nlohmann/json.hpp>

namespace Oskel {

namespace {

// Reads and writes the plain value fields of one property inside its JSON object.
class ObjectReader final : public Engine::FieldVisitor {
public:
    explicit ObjectReader(const nlohmann::json& object) : _object(object) {}
    void Value(std::string_view name, std::function<void(const nlohmann::json&)> read,
               std::function<nlohmann::json()>) override {
        auto it = _object.find(name);
        if (it != _object.end()) read(*it);
    }
    void Reference(std::string_view, const std::type_info&, std::function<bool(Engine::GameObject&)>) override {}
    void ReferenceList(std::string_view, const std::type_info&, std::function<void()>,
                       std::function<bool(Engine::GameObject&)>) override {}
    void PrefabLink(std::string_view, std::function<void(Engine::PrefabPtr)>) override {}
    void PrefabList(std::string_view, std::function<void(std::vector<Engine::PrefabPtr>)>) override {}

private:
    const nlohmann::json& _object;
};

class ObjectWriter final : public Engine::FieldVisitor {
public:
    void Value(std::string_view name, std::function<void(const nlohmann::json&)>,
               std::function<nlohmann::json()> write) override {
        object[std::string(name)] = write();
    }
    void Reference(std::string_view, const std::type_info&, std::function<bool(Engine::GameObject&)>) override {}
    void ReferenceList(std::string_view, const std::type_info&, std::function<void()>,
                       std::function<bool(Engine::GameObject&)>) override {}
    void PrefabLink(std::string_view, std::function<void(Engine::PrefabPtr)>) override {}
    void PrefabList(std::string_view, std::function<void(std::vector<Engine::PrefabPtr>)>) override {}

    nlohmann::json object = nlohmann::json::object();
};

}  // namespace

std::string BaseStorageService::KeyOf(std::string_view fieldName) {
    std::string key(fieldName);
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

void BaseStorageService::Load() {
    for (const StorageField& field : StorageFields()) field.property->LoadProperty(KeyOf(field.name));
}

void BaseStorageService::Fields(Engine::FieldVisitor& v) {
    for (const StorageField& field : StorageFields()) {
        Engine::Serializable* data = field.data;
        v.Value(
            field.name,
            [data](const nlohmann::json& j) {
                if (!j.is_object())
                    throw nlohmann::json::type_error::create(302, "expected {\"_value\": ..., \"_isDebug\": ...}", &j);
                ObjectReader reader(j);
                data->Fields(reader);
            },
            [data]() {
                ObjectWriter writer;
                data->Fields(writer);
                return writer.object;
            });
    }
}

}  // namespace Oskel
