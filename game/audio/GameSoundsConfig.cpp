/*
 * Turns the sound table's JSON into one slot per GameSound and works out the pitch of a pickup
 * row. Fields finds each slot by matching the JSON key against ToString, so those names are part
 * of the data format. An unknown key is an error, while a sound left out keeps its default slot.
 */
#include "game/audio/GameSoundsConfig.h"
#include "platform/scene/Fields.h"
#include "platform/scene/JsonFields.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Varnik {

std::string_view ToString(GameSound sound) {
    // Must stay in the order of the enum, because the value is the index. A name missing here
    // would leave an empty one at the end, and that sound could not be configured.
    static constexpr std::array<std::string_view, static_cast<size_t>(GameSound::Count)> names{
        "PasteEaten",      "ToothCleaned",     "CoinLanded",    "BulletFired", "ToothHit",      "BrushHit",
        "GateHit",         "GateUp",           "GateDown",      "SawHit",      "SawShattered",  "BrushFull",
        "StageTransition", "FinalToothBroken", "LevelComplete", "ButtonPress", "UpgradeBought", "UpgradeRefused"};
    return names.at(static_cast<size_t>(sound));
}

float GameSoundsConfig::StreakPitch(int length) const {
    if (_streakSemitones.empty() || length < 1) return 1.0f;
    // With steps {0, 2, 4} a row of 5 gives min(4, 2) = 2, so 4 semitones and a pitch of 2^(4/12),
    // about 1.26.
    const size_t step = std::min(static_cast<size_t>(length - 1), _streakSemitones.size() - 1);
    return std::exp2(_streakSemitones[step] / 12.0f);
}

void GameSoundsConfig::Fields(Engine::FieldVisitor& v) {
    Engine::NestedValueField(v, "_music", _music, "an AudioMusic object");
    Engine::NestedValueField(v, "_runMusic", _runMusic, "an AudioMusic object");
    ENGINE_FIELDS(v, _panWidth, _streakSemitones);
    v.Value(
        "_sounds",
        [this](const nlohmann::json& j) {
            if (!j.is_object()) throw nlohmann::json::type_error::create(302, "an object keyed by sound name", &j);
            for (const auto& [name, entry] : j.items()) {
                size_t index = 0;
                while (index < _sounds.size() && ToString(static_cast<GameSound>(index)) != name) ++index;
                if (index == _sounds.size())
                    throw std::invalid_argument("_sounds: no game sound is called \"" + name + "\"");
                if (!entry.is_object())
                    throw std::invalid_argument("_sounds." + name + ": expected an AudioSound object");
                try {
                    Engine::ReadValueFields(_sounds[index], entry);
                } catch (const Engine::NestedDataError& e) {
                    // Puts the sound's name in front of the place inside the entry, so the message
                    // tells which sound is wrong.
                    throw Engine::NestedDataError((Engine::DataSite{} / name).path + e.place, e.reason);
                }
            }
        },
        [] { return nlohmann::json::object(); });
}

}  // namespace Varnik
