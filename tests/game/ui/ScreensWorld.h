#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "framework/installers/FrameworkComponents.h"
#include "framework/installers/SceneComposition.h"
#include "game/progress/LevelResultService.h"
#include "game/progress/LevelsStorage.h"
#include "game/progress/StorageService.h"
#include "game/progress/Wallet.h"
#include "game/hud/HudComponents.h"
#include "game/ui/ScreensTypes.h"
#include "game/upgrades/UpgradeValuesService.h"
#include "game/upgrades/UpgradesStorageConfig.h"
#include "game/upgrades/UpgradesTypes.h"
#include "platform/analytics/Recorder.h"
#include "platform/input/ScriptedInput.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/ui/Canvas.h"

namespace ScreensTest {

// Tables for tests: a stat with the given prices per level, bonus +1 per level.
inline Varnik::UpgradeValuesConfig Stat(std::vector<float> costs) {
    Varnik::UpgradeValuesConfig c;
    c._baseValue = 1;
    c._minMaxValue = {0, 100};
    c._valuesSheet._values = {0, 1, 2, 3};
    c._costSheet._values = std::move(costs);
    return c;
}

// The game's canvas prefab on a running engine, composed the way the scene composes it: the
// canvas installer binds its screens and every UI component receives the services it needs.
// Set `store` entries, `upgrades` and `rewards` before Start().
struct ScreensWorld : ::testing::Test {
    Engine::MemoryKeyValueStore store;
    Engine::Analytics::Recorder analytics;
    Engine::Runtime runtime{store, analytics};
    Engine::ScriptedInput input{runtime.Input()};
    Engine::PrefabLibrary prefabs{VARNIK_SOURCE_DIR "/data", Registered(runtime.Components())};
    Oskel::SceneComposition composition;

    Varnik::UpgradesStorageConfig upgrades;
    Varnik::LevelRewardsConfig rewards;
    Varnik::StorageService* storage = nullptr;
    Varnik::Wallet* wallet = nullptr;
    Engine::GameObject* canvasObject = nullptr;
    Engine::UI::Canvas* canvas = nullptr;

    static Engine::ComponentRegistry& Registered(Engine::ComponentRegistry& registry) {
        Oskel::RegisterFrameworkComponents(registry);  // the HUD keeps to the safe area
        Varnik::RegisterUpgradesComponents(registry);
        Varnik::RegisterHudComponents(registry);
        Varnik::RegisterScreensComponents(registry);
        return registry;
    }

    void Start() {
        if (rewards._rewards.empty()) rewards._rewards = {100};
        auto& scene = runtime.GetScene();
        scene.BeginDeferAwake();
        storage = Engine::GameObject::Create("Storage")->AddComponent<Varnik::StorageService>();
        canvasObject = Engine::Instantiate(*prefabs.Load("prefabs/ui/canvas.json"));
        canvas = canvasObject->GetComponent<Engine::UI::Canvas>();
        auto& c = composition.GetContainer();
        c.Bind<Varnik::StorageService>(*storage);
        wallet = &c.BindOwned<Varnik::Wallet>(std::make_unique<Varnik::Wallet>(*storage));
        c.BindOwned<Varnik::UpgradeValuesService>(std::make_unique<Varnik::UpgradeValuesService>(*storage, upgrades));
        c.BindOwned<Varnik::LevelResultService>(std::make_unique<Varnik::LevelResultService>(rewards, *storage));
        composition.Compose(*canvasObject);
        storage->Load();  // as the game's first state does, after composition
    }

    void TearDown() override {
        composition.Dispose();
        runtime.TweenManager().KillAll(false);
        runtime.GetScene().Clear();
    }

    template <class T>
    T& Resolve() {
        return composition.GetContainer().Resolve<T>();
    }
    Engine::GameObject& Object(const char* path) {
        Engine::GameObject* o = canvasObject->Find(path);
        if (!o) throw std::runtime_error(std::string("no ") + path + " in the canvas");
        return *o;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Step(1.0f / 60.0f);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // A finger down and up on the centre of an object, then one more frame so the click lands.
    void Tap(Engine::GameObject& target) {
        canvas->UpdateLayout();
        input.Tap(canvas->RectOf(*target.GetRectTransform()).Center());
        Frames(2);
    }
};

}  // namespace ScreensTest
