/*
 * Lets tests fire bullets at volumes placed ahead and check which hits reached which handler. A
 * test adjusts the stats, calls Start with its handler registry, puts targets down with PlaceAhead
 * and advances time with Frames. The services and scene pointers are null until Start has run.
 * Bullets looks for live shots under the level object, and TargetHandler writes the damage of its
 * hits to a list the test can read.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/level/ILevelProvider.h"
#include "game/level/Level.h"
#include "game/progress/StorageService.h"
#include "game/shooting/BaseShootHandler.h"
#include "game/shooting/IShootable.h"
#include "game/shooting/ShootComponents.h"
#include "game/shooting/ToothPasteBulletFactory.h"
#include "game/shooting/ToothPasteShootHandlerService.h"
#include "game/shooting/ToothPasteShootService.h"
#include "game/shooting/ToothPasteShootServiceConfig.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/upgrades/AdditionUpgradeValuesConverterConfig.h"
#include "game/upgrades/GameUpgradeValuesService.h"
#include "game/upgrades/UpgradesStorageConfig.h"
#include "platform/analytics/Recorder.h"
#include "platform/di/Container.h"
#include "platform/physics/BoxCollider.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/store/MemoryKeyValueStore.h"

namespace ShootTest {

// A shootable kind for routing tests, and a subclass that must not share its handler.
class Target : public Engine::Component, public Varnik::IShootable {
public:
};
// A dynamic_cast to Target succeeds on this class too, so only a lookup by exact type keeps it
// away from Target's handler.
class DerivedTarget : public Target {};

// Records the hits it is given.
// Records the damage of the hits it is given into a list it gets from the container.
class TargetHandler : public Varnik::BaseShootHandler<Target> {
public:
    explicit TargetHandler(std::vector<float>& damages) : _damages(damages) {}

protected:
    void Handle(const Varnik::ToothPasteBullet::HitData& hit, Target&) override {
        _damages.push_back(hit.Bullet->BulletData.Damage);
    }

private:
    // Held by reference, so the test sees each hit as it is added; the list must outlive the
    // handler.
    std::vector<float>& _damages;
};

// Returns whatever level it was last given, without owning it: null until Start sets it.
struct LevelProvider : Varnik::ILevelProvider {
    Varnik::Level* level = nullptr;
    Varnik::Level* Current() const override { return level; }
};

// A stat that rests on its base alone, as the one entry in the values sheet is 0. Keep the base
// within 0.001 to 1000, as the defaults 2, 0.5 and 10 are.
inline Varnik::UpgradeValuesConfig Stat(float base) {
    Varnik::UpgradeValuesConfig c;
    c._baseValue = base;
    c._minMaxValue = {0.001f, 1000};
    c._valuesSheet._values = {0};
    c._costSheet._values = {1};
    return c;
}

// A running engine with a level, a character standing at the origin facing +z, and the shoot
// service built as the composition root builds it. Set `power`, `rate`, `range` before Start().
struct ShootWorld : ::testing::Test {
    // The order of these members matters: the runtime is built from the store and the recorder,
    // and the prefab library from the runtime's registry, so each must exist before the next.
    Engine::MemoryKeyValueStore store;
    Engine::Analytics::Recorder analytics;
    Engine::Runtime runtime{store, analytics};
    Engine::PrefabLibrary prefabs{VARNIK_SOURCE_DIR "/data", Registered(runtime.Components())};
    Engine::DI::Container container;

    // Start copies these into the upgrade tables, so a later change does not reach the services.
    float power = 2, rate = 0.5f, range = 10;
    Varnik::UpgradesStorageConfig upgrades;
    Varnik::AdditionUpgradeValuesConverterConfig converter;
    Varnik::ToothPasteShootServiceConfig shootConfig;
    Varnik::ToothPasteBulletFactoryConfig bulletConfig;
    LevelProvider levels;
    // These four point into scene objects and dangle once TearDown has cleared the scene.
    Varnik::StorageService* storage = nullptr;
    Varnik::CharacterContainerService* characters = nullptr;
    Engine::GameObject* character = nullptr;
    Engine::GameObject* level = nullptr;
    // Each service is declared after those it is built from, so destruction runs backwards from
    // shoot.
    std::unique_ptr<Varnik::UpgradeValuesService> upgradeValues;
    std::unique_ptr<Varnik::GameUpgradeValuesService> gameValues;
    std::unique_ptr<Varnik::ToothPasteBulletFactory> factory;
    std::unique_ptr<Varnik::ToothPasteShootHandlerService> handlers;
    std::unique_ptr<Varnik::ToothPasteShootService> shoot;

    static Engine::ComponentRegistry& Registered(Engine::ComponentRegistry& registry) {
        Varnik::RegisterShootComponents(registry);
        return registry;
    }

    void Start(const Varnik::ShootHandlerRegistry& registry) {
        storage = Engine::GameObject::Create("Storage")->AddComponent<Varnik::StorageService>();
        storage->Load();
        upgrades._configs[Varnik::UpgradeType::Power] = Stat(power);
        upgrades._configs[Varnik::UpgradeType::Rate] = Stat(rate);
        upgrades._configs[Varnik::UpgradeType::Range] = Stat(range);
        converter._factors[Varnik::UpgradeType::Rate] = 1;
        upgradeValues = std::make_unique<Varnik::UpgradeValuesService>(*storage, upgrades);
        gameValues = std::make_unique<Varnik::GameUpgradeValuesService>(*upgradeValues, converter);

        level = Engine::GameObject::Create("Level");
        levels.level = level->AddComponent<Varnik::Level>();
        character = Engine::GameObject::Create("Character");
        auto* shootPoint = Engine::GameObject::Create("ShootPoint");
        // The shoot point has no offset of its own: it sits at the character's origin and follows
        // when the character moves or turns.
        shootPoint->GetTransform().SetParent(&character->GetTransform(), false);
        auto* ch = character->AddComponent<Varnik::Character>();
        ch->_shootPoint.Reset(&shootPoint->GetTransform());
        characters = Engine::GameObject::Create("Characters")->AddComponent<Varnik::CharacterContainerService>();
        characters->_character.Reset(ch);

        // Kinematic, so forces and gravity leave the bullet alone and code has to move it; a
        // trigger, so it reports overlaps without pushing anything. The radius of 0.5 makes it one
        // unit wide at scale 1.
        bulletConfig._bullet =
            prefabs.FromJson({{"name", "Bullet"},
                              {"components",
                               {{{"type", "ToothPasteBullet"}},
                                {{"type", "Rigidbody"}, {"isKinematic", true}},
                                {{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.5}}}}},
                             "bullet");
        shootConfig._moveSpeed = 10;
        shootConfig._minMaxBulletSize = {0.5f, 0.8f};

        factory = std::make_unique<Varnik::ToothPasteBulletFactory>(bulletConfig, levels);
        handlers = std::make_unique<Varnik::ToothPasteShootHandlerService>(container, registry);
        shoot = std::make_unique<Varnik::ToothPasteShootService>(*characters, *factory, *gameValues, shootConfig,
                                                                 *handlers);
    }

    // Shooting stops first so that no new bullet appears, then the tweens go, and only then the
    // objects they may be moving. The check on shoot covers a test that never called Start.
    void TearDown() override {
        if (shoot) shoot->StopShooting();
        runtime.TweenManager().KillAll(false);
        runtime.GetScene().Clear();
    }

    std::vector<Varnik::ToothPasteBullet*> Bullets() const {
        return level->GetComponentsInChildren<Varnik::ToothPasteBullet>();
    }
    // A trigger box at `z` straight ahead, carrying component T.
    template <class T>
    T* PlaceAhead(float z, Engine::Vector3 size = {2, 2, 1}) {
        // The position is in world space, so it is ahead only of a character still at the origin
        // facing +z. With the default size a box at z = 5 reaches from 4.5 to 5.5. T is added
        // last, when the collider is already in place.
        auto* o = Engine::GameObject::Create("Volume");
        o->GetTransform().SetPosition({0, 0, z});
        auto* box = o->AddComponent<Engine::BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        return o->AddComponent<T>();
    }
    // At the default step 60 frames make one second, so Frames(30) runs half a second.
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) runtime.Step(dt);
    }
};

}  // namespace ShootTest
