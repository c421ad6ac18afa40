/*
 * Replaces the level in the scene with a new copy of the template for the stored index, then
 * applies the environment the level names. The old reference is cleared before building, so a
 * failed instantiation leaves no current level, while a failure in dressing leaves the new level
 * current but undressed.
 */
#include "game/flow/LevelService.h"

#include "game/flow/LoadedLevel.h"
#include "game/level/LevelEnvironment.h"
#include "platform/core/Excerpt.h"
#include "platform/core/Exceptions.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/Prefab.h"

namespace Varnik {

void LevelService::BuildLevel() {
    if (Level* previous = _current.Get()) Engine::Destroy(&previous->GetGameObject());
    _current = Engine::Ref<Level>();

    const Engine::PrefabPtr& level = _levelsStorage.GetLevel(_gameStorage.LevelIndex.Value());
    Engine::GameObject* copy = nullptr;
    try {
        copy = Engine::Instantiate(*level, nullptr);
    } catch (const Engine::DataError&) {
        // Passed on unchanged; only other exceptions are turned into a DataError with the level's
        // file in front.
        throw;
    } catch (const std::exception& e) {
        // A component that refuses to wake (a missing service, a missing piece) came from this file.
        throw Engine::DataError(Engine::MessageLine(level->File() + ": " + e.what()));
    }
    Level* component = copy->GetComponent<Level>();
    if (!component)
        throw Engine::InvalidOperationException("Level template " + copy->Name() + " has no Level component");
    _current = Engine::Ref<Level>(component);
    DressLevel(*component, level->File());
}

void LevelService::DressLevel(Level& level, const std::string& file) {
    const LevelEnvironmentsConfig* environments = LoadedLevel::Environments();
    // With no environments loaded the level keeps the look it was built with, and its environment
    // name goes unchecked. Once they are loaded, an unknown name is an error.
    if (!environments) return;
    const LevelEnvironment* environment = environments->Find(level.Environment());
    if (!environment)
        throw Engine::DataError(Engine::MessageLine(file + ": unknown environment \"" + level.Environment() +
                                                    "\" (known: " + environments->Names() + ")"));
    level.GetGameObject().AddComponent<Engine::RenderSettings>()->environment = environment->Render();
    environment->Paint(level.GetGameObject());
}

}  // namespace Varnik
