/*
 * Gives tests of props a stage on which a stat change can be followed from the collision to the
 * label on the HUD. The constructor loads the tube, puts the trigger router on its container, then
 * builds storage, upgrade values and run stats, each on the one before. A derived fixture passes
 * router, stats and labels to the handler it tests and moves the tube with PassThrough or a
 * controller. Stat and ShownLabels then read the outcome back.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/progress/StorageService.h"
#include "game/toothpaste/ToothPasteComponents.h"
#include "game/props/GateComponents.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/CharacterTriggerHandlerService.h"
#include "game/track/TrackComponents.h"
#include "game/hud/GameStatsLabelsUI.h"
#include "game/upgrades/AdditionUpgradeValuesConverterConfig.h"
#include "game/upgrades/GameUpgradeValuesService.h"
#include "game/upgrades/UpgradeValuesService.h"
#include "game/upgrades/UpgradesStorageConfig.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/ui/Text.h"
#include "tests/game/track/TrackTestWorld.h"

namespace Varnik::Testing {

// The straight test stage with the shipped tube, the trigger router on it, run stats that start
// at 10 with a factor of 1 (Range: 2) and the HUD's stat labels.
struct PropsWorld : TrackWorld {
    // Registered runs while this member is initialised, so the component types are known before
    // the constructor body loads its first prefab.
    Engine::PrefabLibrary prefabs{VARNIK_SOURCE_DIR "/data", Registered(runtime.Components())};
    CharacterContainerService* container = nullptr;
    Character* tube = nullptr;
    std::unique_ptr<CharacterTriggerHandlerService> router;
    StorageService* storage = nullptr;
    UpgradesStorageConfig tables;
    AdditionUpgradeValuesConverterConfig converter;
    // Declared after the tables and converter they are built on, so destruction takes stats first,
    // then upgrades, then the data under them.
    std::unique_ptr<UpgradeValuesService> upgrades;
    std::unique_ptr<GameUpgradeValuesService> stats;
    GameStatsLabelsUI* labels = nullptr;

    static Engine::ComponentRegistry& Registered(Engine::ComponentRegistry& registry) {
        RegisterTrackComponents(registry);
        RegisterToothPasteComponents(registry);
        RegisterGateComponents(registry);
        return registry;
    }

    PropsWorld() {
        container = Engine::Instantiate(prefabs.Load("prefabs/track/character_container.json"))
                        ->GetComponent<CharacterContainerService>();
        tube = container->Character();
        router = std::make_unique<CharacterTriggerHandlerService>(*container);

        storage = Engine::GameObject::Create("Storage")->AddComponent<StorageService>();
        storage->Load();
        for (UpgradeType type : {UpgradeType::Power, UpgradeType::Rate, UpgradeType::Range}) {
            UpgradeValuesConfig c;
            c._baseValue = 10;
            c._minMaxValue = {0, 100};
            c._valuesSheet._values = {0};
            c._costSheet._values = {1};
            tables._configs[type] = c;
            // The factor of 2 tells a converted change from a raw one: in the saw tests a damage
            // of -1 takes Range from 10 to 12, while a damage of 2 takes Power from 10 to 8.
            converter._factors[type] = type == UpgradeType::Range ? 2.0f : 1.0f;
        }
        upgrades = std::make_unique<UpgradeValuesService>(*storage, tables);
        stats = std::make_unique<GameUpgradeValuesService>(*upgrades, converter);

        auto* hud = Engine::GameObject::CreateUI("Labels");
        labels = hud->AddComponent<GameStatsLabelsUI>();
        labels->_startPoint.Reset(Engine::GameObject::CreateUI("Start", hud)->GetRectTransform());
        labels->_finishPoint.Reset(Engine::GameObject::CreateUI("Finish", hud)->GetRectTransform());
        labels->_upgradeTextTemplate = prefabs.Load("prefabs/ui/upgrade_label.json");
    }

    float Stat(UpgradeType type) const {
        switch (type) {
        case UpgradeType::Power: return stats->Power();
        case UpgradeType::Rate: return stats->Rate();
        // A type other than Power and Rate reads as Range, so a new one needs its own case here
        // and its own table in the constructor.
        default: return stats->Range();
        }
    }

    // The texts of the stat labels shown so far, oldest first.
    std::vector<std::string> ShownLabels() const {
        std::vector<std::string> texts;
        for (auto* text : labels->GetGameObject().GetComponentsInChildren<Engine::UI::Text>(true))
            texts.push_back(text->text);
        return texts;
    }

    // The tube stands at `point` for a few physics steps, then steps well clear of it.
    void PassThrough(Engine::Vector3 point) {
        tube->GetTransform().SetPosition(point);
        Frames(4);
        // Going up by 50 takes the tube out of the volume, so a second call at the same point is a
        // new entry and not one long overlap.
        tube->GetTransform().SetPosition(point + Engine::Vector3(0, 50, 0));
        Frames(4);
    }
};

}  // namespace Varnik::Testing
