/*
 * Turns environments written in JSON into render settings and material colours. Each entry is read
 * through its own field list, and the config takes over a new list only once every entry has
 * parsed and no two names match. An environment is then looked up by name; Render() gives its
 * light, sky and fog, and Paint() colours a level's renderers, chosen by material name.
 */
#include "game/level/LevelEnvironment.h"

#include "game/level/DeclaredFields.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"

namespace Varnik {

void LevelEnvironment::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _name, _skyTop, _skyBottom, _fogColor, _fogStart, _fogEnd, _trackColor, _borderColor, _mouthTint,
                  _lightDirection, _lightColor, _skyAmbient, _groundAmbient);
}

Engine::RenderEnvironment LevelEnvironment::Render() const {
    Engine::RenderEnvironment e;
    // A zero vector can't be normalised (it would give NaN), so a direction shorter than about
    // 0.0001 leaves the default of RenderEnvironment in place.
    if (glm::length2(_lightDirection) > 1e-8f) e.lightDirection = glm::normalize(_lightDirection);
    e.lightColor = _lightColor;
    e.skyAmbient = _skyAmbient;
    e.groundAmbient = _groundAmbient;
    e.fogStart = _fogStart;
    e.fogEnd = _fogEnd;
    e.sky = true;
    e.skyTop = _skyTop;
    e.skyBottom = _skyBottom;
    e.fogColor = _fogColor;
    return e;
}

void LevelEnvironment::Paint(Engine::GameObject& level) const {
    for (Engine::Renderer* renderer : level.GetComponentsInChildren<Engine::Renderer>(true)) {
        const std::string& name = renderer->MaterialName();
        if (name == "Track") {
            renderer->GetMaterial().color = Engine::Vector4(_trackColor, 1.0f);
        } else if (name == "TrackEdge") {
            renderer->GetMaterial().color = Engine::Vector4(_borderColor, 1.0f);
        } else if (name == "Head") {
            Engine::Material& material = renderer->GetMaterial();
            // The tint multiplies the shared material's colour channel by channel: 0.8 under a
            // tint of 0.5 gives 0.4. Alpha stays as the renderer's own material has it.
            material.color =
                Engine::Vector4(Engine::Vector3(renderer->SharedMaterial()->color) * _mouthTint, material.color.w);
        }
    }
}

void from_json(const nlohmann::json& j, LevelEnvironment& environment) {
    // Read into a fresh object, so that missing keys get the class defaults, not old values of
    // `environment`, and a failed read leaves the target untouched.
    LevelEnvironment read;
    ReadDeclaredFields(j, "an environment", [&read](Engine::FieldVisitor& v) { read.Fields(v); });
    if (read._name.empty()) throw nlohmann::json::type_error::create(302, "an environment needs a \"_name\"", &j);
    environment = read;
}

void to_json(nlohmann::json& j, const LevelEnvironment& environment) {
    LevelEnvironment copy = environment;
    WriteDeclaredFields(j, [&copy](Engine::FieldVisitor& v) { copy.Fields(v); });
}

// The pointer leads into `_environments`, so it must not be kept across another read of the
// config.
const LevelEnvironment* LevelEnvironmentsConfig::Find(const std::string& name) const {
    if (name.empty()) return _environments.empty() ? nullptr : &_environments.front();
    for (const LevelEnvironment& e : _environments)
        if (e.Name() == name) return &e;
    return nullptr;
}

std::string LevelEnvironmentsConfig::Names() const {
    std::string names;
    for (const LevelEnvironment& e : _environments) names += (names.empty() ? "" : ", ") + e.Name();
    return names;
}

void LevelEnvironmentsConfig::Fields(Engine::FieldVisitor& v) {
    v.Value(
        "_environments",
        [this](const nlohmann::json& j) {
            auto read = j.get<std::vector<LevelEnvironment>>();
            // Each entry is compared with those before it, so the error points at the later of two
            // equal names: for a, b, a that is entry 2.
            for (size_t i = 0; i < read.size(); ++i)
                for (size_t k = 0; k < i; ++k)
                    if (read[i].Name() == read[k].Name())
                        throw nlohmann::json::type_error::create(
                            302, "two environments are named \"" + read[i].Name() + "\"", &j.at(i));
            _environments = std::move(read);
        },
        [this] { return nlohmann::json(_environments); });
    v.Require("_environments", Engine::FieldVisitor::Need::Entries);
}

}  // namespace Varnik
