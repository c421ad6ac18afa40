#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/installers/ConfigAsset.h"
#include "platform/core/Math.h"
#include "platform/render/RenderList.h"

namespace Engine {
class GameObject;
class FieldVisitor;
}  // namespace Engine

namespace Varnik {

// Where a level is played: its sky (a gradient from the bottom of the screen to the top), its fog,
// the colours of its track and the track's border, a tint over the mouths, and its light.
class LevelEnvironment {
public:
    void Fields(Engine::FieldVisitor& v);

    const std::string& Name() const { return _name; }
    // The light, fog and sky to draw the level in.
    Engine::RenderEnvironment Render() const;
    // Colours the level's tracks, borders and mouths (every renderer of the shared materials
    // "Track", "TrackEdge" and "Head" under `level` gets its own tinted copy).
    void Paint(Engine::GameObject& level) const;

    std::string _name;
    Engine::Vector3 _skyTop{0.53f, 0.80f, 0.92f};
    Engine::Vector3 _skyBottom{0.53f, 0.80f, 0.92f};
    Engine::Vector3 _fogColor{0.53f, 0.80f, 0.92f};
    float _fogStart = 70.0f;
    float _fogEnd = 180.0f;
    Engine::Vector3 _trackColor{0.96f, 0.6f, 0.72f};
    Engine::Vector3 _borderColor{0.72f, 0.26f, 0.48f};
    Engine::Vector3 _mouthTint{1.0f, 1.0f, 1.0f};
    Engine::Vector3 _lightDirection{0.35f, -1.0f, 0.55f};
    Engine::Vector3 _lightColor{0.62f, 0.6f, 0.56f};
    Engine::Vector3 _skyAmbient{0.44f, 0.46f, 0.52f};
    Engine::Vector3 _groundAmbient{0.3f, 0.26f, 0.27f};
};

void from_json(const nlohmann::json& j, LevelEnvironment& environment);
void to_json(nlohmann::json& j, const LevelEnvironment& environment);

// The environments levels may name (`Level._environment`), in the order the level list
// introduces them; a level that names none is played in the first.
class LevelEnvironmentsConfig : public Oskel::ConfigAsset<LevelEnvironmentsConfig> {
public:
    // Where the game's data keeps it.
    static constexpr const char* File = "config/environments.json";

    // The first one for an empty name; null for a name the list lacks.
    const LevelEnvironment* Find(const std::string& name) const;
    // "a, b, c", for messages.
    std::string Names() const;

    void Fields(Engine::FieldVisitor& v) override;

    std::vector<LevelEnvironment> _environments;
};

}  // namespace Varnik
