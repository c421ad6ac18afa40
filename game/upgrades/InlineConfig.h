#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/scene/Fields.h"

namespace Varnik {

// A configuration object written inside another one's file (a stat's sheets inside the upgrade
// table), as {"field": value, ...}. Reading uses the same checks as a whole asset file, unknown
// keys included; a fault is reported through the enclosing field, with the inner path.
struct InlineConfig {
    static void Read(const nlohmann::json& j, Engine::Serializable& target, const std::string& typeName);
    static nlohmann::json Write(Engine::Serializable& target);
};

}  // namespace Varnik
