#include "game/audio/GameSoundsConfig.h"
#include "platform/scene/Fields.h"
#include "platform/scene/JsonFields.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Varnik {

std::string_view ToString(GameSound sound) {
    static constexpr std::array<std::string_view, static_cast<size_t>(GameSound::Count)> names{
        "PasteEaten",  "ToothCleaned", "CoinLanded",      "BulletFired",      "ToothHit",      "BrushHit",
        "GateHit",     "GateUp",       "GateDown",        "SawHit",           "SawShattered",  "BrushFull",     "StageTransition",
        "FinalToothBroken", "LevelComplete", "ButtonPress", "UpgradeBought", "UpgradeRefused"};
    return names.at(static_cast<size_t>(sound));
}

void GameSoundsConfig::Fields(Engine::FieldVisitor& v) {
    Engine::NestedValueField(v, "_music", _music, "an AudioMusic object");
    v.Value(
        "_sounds",
        [this](const nlohmann::json& j) {
            if (!j.is_object()) throw nlohmann::json::type_error::create(302, "an object keyed by sound name", &j);
            for (const auto& [name, entry] : j.items()) {
                size_t index = 0;
                while (index < _sounds.size() && ToString(static_cast<GameSound>(index)) != name) ++index;
                if (index == _sounds.size()) throw std::invalid_argument("_sounds: no game sound is called \"" + name + "\"");
                if (!entry.is_object()) throw std::invalid_argument("_sounds." + name + ": expected an AudioSound object");
                try {
                    Engine::ReadValueFields(_sounds[index], entry);
                } catch (const Engine::NestedDataError& e) {
                    throw Engine::NestedDataError((Engine::DataSite{} / name).path + e.place, e.reason);
                }
            }
        },
        [] { return nlohmann::json::object(); });
}

}  // namespace Varnik
