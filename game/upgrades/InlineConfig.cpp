#include "game/upgrades/InlineConfig.h"

#include <stdexcept>

#include "platform/core/Exceptions.h"
#include "platform/scene/JsonFields.h"

namespace Varnik {

namespace {

// Collects the stored values of an object; references and prefab links have no place in a config.
class WriteVisitor final : public Engine::FieldVisitor {
public:
    nlohmann::json out = nlohmann::json::object();

    void Value(std::string_view name, std::function<void(const nlohmann::json&)>,
               std::function<nlohmann::json()> write) override {
        out[std::string(name)] = write();
    }
    void Reference(std::string_view, const std::type_info&, std::function<bool(Engine::GameObject&)>) override {}
    void ReferenceList(std::string_view, const std::type_info&, std::function<void()>,
                       std::function<bool(Engine::GameObject&)>) override {}
    void PrefabLink(std::string_view, std::function<void(Engine::PrefabPtr)>) override {}
    void PrefabList(std::string_view, std::function<void(std::vector<Engine::PrefabPtr>)>) override {}
};

}  // namespace

void InlineConfig::Read(const nlohmann::json& j, Engine::Serializable& target, const std::string& typeName) {
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, "expected an object of " + typeName + " fields", &j);
    Engine::JsonFieldReader::Options options;
    options.allowReferences = false;
    try {
        Engine::JsonFieldReader({{&j, Engine::DataSite{"", ""}, nullptr}}, options).ReadInto(target);
    } catch (const Engine::DataError& e) {
        // The inner reader knows no file: its message starts ": /path: ...". The enclosing
        // field's reader adds the file and the outer path.
        std::string what = e.what();
        if (what.rfind(": ", 0) == 0) what = what.substr(2);
        throw std::runtime_error("expected valid " + typeName + " fields (" + what + ")");
    }
}

nlohmann::json InlineConfig::Write(Engine::Serializable& target) {
    WriteVisitor visitor;
    target.Fields(visitor);
    return visitor.out;
}

}  // namespace Varnik
