#include "game/upgrades/InlineConfig.h"

#include <stdexcept>

#include "platform/core/Exceptions.h"
#include "platform/scene/JsonFields.h"

namespace Varnik {

void InlineConfig::Read(const nlohmann::json& j, Engine::Serializable& target, const std::string& typeName) {
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, "expected an object of " + typeName + " fields", &j);
    Engine::JsonFieldReader::Options options;
    options.allowReferences = false;
    // The inner reader knows no file: its faults go up as NestedDataError, and the enclosing
    // field's reader adds the file and the outer path.
    Engine::JsonFieldReader({{&j, Engine::DataSite{"", ""}, nullptr}}, options).ReadInto(target);
}

nlohmann::json InlineConfig::Write(Engine::Serializable& target) { return Engine::WriteValueFields(target); }

}  // namespace Varnik
