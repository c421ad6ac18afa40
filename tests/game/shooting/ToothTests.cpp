/*
 * Checks how teeth are cleaned and paid for: by hits through the shoot handlers, by the tube
 * running into them, and by a real bullet fired with the shipped data. Teeth adds a wallet, a
 * collector with money labels and the two tooth handlers to ShootWorld. A test must call Start
 * before it creates or hits a tooth. Money arrives some frames after a tooth is collected, so the
 * tests step frames before they read the wallet.
 */
#include <gtest/gtest.h>

#include "game/progress/Wallet.h"
#include "game/toothpaste/ToothPasteComponents.h"
#include "game/shooting/ToothCollectorService.h"
#include "game/shooting/ToothPropsHandlerService.h"
#include "game/shooting/ToothShootHandlers.h"
#include "game/track/CharacterTriggerHandlerService.h"
#include "game/track/TrackComponents.h"
#include "game/hud/GameStatsLabelsUI.h"
#include "game/hud/HudComponents.h"
#include "game/ui/ScreensTypes.h"
#include "game/cleaning/CleaningComponents.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/scene/Instantiate.h"
#include "tests/game/shooting/ShootTestWorld.h"

using namespace ShootTest;

namespace {

// Both pointers are null until Start has run; the first test uses the empty wallet as its sign
// that the world is not started yet.
struct Teeth : ShootWorld {
    std::unique_ptr<Varnik::Wallet> wallet;
    std::unique_ptr<Varnik::ToothCollectorService> collector;

    // The component types are registered before the label prefab is loaded, and the collector is
    // bound before the handlers that name it are built. The wallet needs the storage of
    // ShootWorld, so it follows the base Start.
    void Start() {
        Varnik::RegisterHudComponents(runtime.Components());
        Varnik::RegisterScreensComponents(runtime.Components());
        Varnik::RegisterCleaningComponents(runtime.Components());
        auto* hud = Engine::GameObject::CreateUI("HUD");
        auto* labels = hud->AddComponent<Varnik::GameStatsLabelsUI>();
        labels->_gameStatsMoney = prefabs.Load("prefabs/ui/money_label.json");
        labels->_moneyLabelTargetPoint.Reset(hud->GetRectTransform());
        ShootWorld::Start(Varnik::ShootHandlerRegistry{});  // the game's handlers come below, once bound
        wallet = std::make_unique<Varnik::Wallet>(*storage);
        collector = std::make_unique<Varnik::ToothCollectorService>(*wallet, *labels);
        container.Bind<Varnik::ToothCollectorService>(*collector);
        // The tooth handlers of the game's list (the others need services this world leaves out).
        Varnik::ShootHandlerRegistry teeth;
        teeth.Add<Varnik::ToothShootHandler, Varnik::ToothCollectorService>();
        teeth.Add<Varnik::FinalToothShootHandler, Varnik::ToothCollectorService>();
        // Replaces the service that the base Start built from an empty registry. The shoot service
        // made there came before this one, which is why the shipped-data test builds its own
        // again.
        handlers = std::make_unique<Varnik::ToothPasteShootHandlerService>(container, teeth);
    }
    // From data, so the record is set before the tooth wakes; the character trigger is a child.
    Varnik::ToothProps* Tooth(int dirt, int reward, Engine::Vector3 at = {0, 0, 50}) {
        // The strings in _trigger and _caries name the child objects below, so renaming a child
        // means changing both places.
        auto prefab = prefabs.FromJson(
            {{"name", "Tooth"},
             {"components",
              {{{"type", "ToothProps"},
                {"_data", {{"_maxDirtiness", dirt}}},
                {"_reward", reward},
                {"_trigger", "Trigger"},
                {"_caries", "Caries"}}}},
             {"children",
              {{{"name", "Trigger"},
                {"components", {{{"type", "ToothPropsTrigger"}}, {{"type", "BoxCollider"}, {"isTrigger", true}}}}},
               {{"name", "Caries"}, {"components", {{{"type", "MouthToothCaries"}}}}}}}},
            "tooth");
        auto* tooth = Engine::Instantiate(*prefab)->GetComponent<Varnik::ToothProps>();
        tooth->GetTransform().SetPosition(at);
        return tooth;
    }
    // Hands the hit over directly with no collider, so the result does not depend on aim, range or
    // fire rate.
    void Hit(Varnik::ToothProps* tooth, float damage) {
        auto* b = Engine::GameObject::Create("B")->AddComponent<Varnik::ToothPasteBullet>();
        b->BulletData.Damage = damage;
        handlers->Handle({tooth, nullptr, b});
    }
};

}  // namespace

// With 10 dirt, two hits of 4 leave 2, and the third clears the tooth. The fourth strikes a tooth
// that is already clear, so the payment must not double.
TEST_F(Teeth, ShotCleanToothRisesShrinksAndPaysOnceAfterItsLabel) {
    struct Case {
        int reward;
        int paid;
    } cases[] = {{25, 25}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reward);
        // Both cases share one world, so Start runs once and money is compared with the amount
        // held before the case.
        if (!wallet) Start();
        const int before = wallet->Money().Value();
        auto* tooth = Tooth(10, c.reward);
        Hit(tooth, 4);
        Hit(tooth, 4);
        EXPECT_FALSE(tooth->Data().IsClear());
        Hit(tooth, 4);
        EXPECT_TRUE(tooth->Data().IsClear());
        Hit(tooth, 4);  // a bullet into the rising tooth pays nothing more
        // After 30 frames the tooth is still on its way up; after 70 it is switched off, 6 units
        // above where it stood.
        Frames(30);
        EXPECT_TRUE(tooth->GetGameObject().ActiveSelf());
        Frames(40);
        EXPECT_FALSE(tooth->GetGameObject().ActiveSelf());
        EXPECT_NEAR(tooth->GetTransform().Position().y, 6.0f, 1e-3f);
        // Time for the money label to finish, since the reward reaches the wallet after it.
        Frames(120);
        EXPECT_EQ(wallet->Money().Value() - before, c.paid);
    }
}

// The damage adds up over the cases: 7 + 2 starts at 9, 2.5 leaves 6.5 shown as 7, 6 more leaves
// 0.5 shown as 1, and the last hit goes past zero and shows 0. Rounding up keeps a tooth with a
// little dirt left from reading 0.
TEST_F(Teeth, FinalToothShowsDirtPlusCariesRoundedUp) {
    Start();
    auto prefab =
        prefabs.FromJson({{"name", "Final"},
                          {"components",
                           {{{"type", "FinalToothProps"},
                             {"_data", {{"_maxDirtiness", 7}, {"_maxCariesness", 2}}},
                             {"_caries", "Caries"}}}},
                          {"children", {{{"name", "Caries"}, {"components", {{{"type", "MouthToothCaries"}}}}}}}},
                         "final");
    auto* tooth = Engine::Instantiate(*prefab)->GetComponent<Varnik::FinalToothProps>();
    auto* b = Engine::GameObject::Create("B")->AddComponent<Varnik::ToothPasteBullet>();
    struct Case {
        float damage;
        const char* label;
    } cases[] = {{0, "9"}, {2.5f, "7"}, {6.0f, "1"}, {1.0f, "0"}};
    for (const auto& c : cases) {
        // The first case sends no hit and reads the label the tooth wakes with.
        if (c.damage > 0) {
            b->BulletData.Damage = c.damage;
            handlers->Handle({tooth, nullptr, b});
        }
        EXPECT_EQ(tooth->LabelText(), c.label) << c.damage;
    }
    EXPECT_TRUE(tooth->Data().IsClear());
}

// A touch switches the trigger off in both cases, but a dirty tooth stays in place unpaid, while a
// clear one is collected for its reward of 10.
TEST_F(Teeth, RunningIntoAToothFreezesItWhenDirtyAndCollectsItWhenClear) {
    Start();
    Varnik::RegisterTrackComponents(runtime.Components());
    Varnik::RegisterToothPasteComponents(runtime.Components());
    auto* tubes = Engine::Instantiate(prefabs.Load("prefabs/track/character_container.json"))
                      ->GetComponent<Varnik::CharacterContainerService>();
    // Waits 20 units behind the spot where the teeth appear, so a tooth is not touched until the
    // tube is moved onto it.
    tubes->Character()->GetTransform().SetPosition({0, 0, -20});
    Varnik::CharacterTriggerHandlerService router(*tubes);
    Varnik::ToothPropsHandlerService touches(router, *collector);
    touches.Initialize();
    router.Resetup();

    struct Case {
        int dirt;
        bool collected;
    } cases[] = {{5, false}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dirt);
        const int before = wallet->Money().Value();
        auto* tooth = Tooth(c.dirt, 10, {0, 0, 0});
        tubes->Character()->GetTransform().SetPosition({0, 0, 0});
        Frames(200);
        EXPECT_FALSE(tooth->_trigger->GetGameObject().ActiveSelf());
        EXPECT_EQ(tooth->GetGameObject().ActiveSelf(), !c.collected);
        EXPECT_EQ(wallet->Money().Value() - before, c.collected ? 10 : 0);
        if (!c.collected) {  // passed by, still a target: shooting it clear pays
            // Five damage removes exactly the 5 dirt. The switched-off trigger does not stop hits,
            // so the reward can still be earned.
            Hit(tooth, 5);
            Frames(200);
            EXPECT_EQ(wallet->Money().Value() - before, 10);
        }
        // The next tooth appears at the same spot, so the tube has to leave first.
        tubes->Character()->GetTransform().SetPosition({0, 0, -20});
        Frames(2);
    }
    // The router is a local declared earlier, so it is still alive here.
    touches.Dispose();
}

TEST_F(Teeth, ShippedDataLoadsAndABulletFromItCleansTheShippedTooth) {
    Start();
    Varnik::RegisterTrackComponents(runtime.Components());
    Varnik::RegisterToothPasteComponents(runtime.Components());
    Engine::AssetRegistry assetTypes;
    Varnik::RegisterShootAssets(assetTypes);
    Engine::AssetLibrary assets(VARNIK_SOURCE_DIR "/data", assetTypes, &prefabs);
    // A cast to a reference throws when the type does not match, so a config file of the wrong
    // kind ends the test here.
    auto& shooting = dynamic_cast<Varnik::ToothPasteShootServiceConfig&>(assets.Load("config/shoot_service.json"));
    auto& bullets = dynamic_cast<Varnik::ToothPasteBulletFactoryConfig&>(assets.Load("config/bullet_factory.json"));
    ASSERT_TRUE(shooting.ToothPasteExplosionVFX());
    ASSERT_TRUE(bullets.Bullet());
    for (const char* path : {"prefabs/shooting/tooth.json", "prefabs/shooting/final_tooth.json"})
        EXPECT_NO_THROW(Engine::CheckPrefab(*prefabs.Load(path))) << path;

    // Puts the shipped settings into the world's own config objects, ahead of the shoot service
    // that is rebuilt from them below.
    shootConfig = shooting;
    bulletConfig._bullet = bullets.Bullet();
    auto* tooth = Engine::Instantiate(prefabs.Load("prefabs/shooting/tooth.json"))->GetComponent<Varnik::ToothProps>();
    tooth->GetTransform().SetPosition({0, 0, 5});
    ASSERT_EQ(tooth->_shootCollider.Get(), tooth->GetComponent<Engine::Collider>());
    // Dirt and caries are summed, so the check holds however the damage is split between them.
    const float health = tooth->Data().CurrentDirtiness() + tooth->Data().CurrentCariesness();
    shoot =
        std::make_unique<Varnik::ToothPasteShootService>(*characters, *factory, *gameValues, shootConfig, *handlers);
    shoot->StartShooting();
    // One frame fires one bullet, and stopping right after it keeps the loss to a single bullet's
    // power.
    Frames(1);
    shoot->StopShooting();
    Frames(30);
    EXPECT_FLOAT_EQ(tooth->Data().CurrentDirtiness() + tooth->Data().CurrentCariesness(), health - power);
    EXPECT_NE(level->Find("ToothPasteSplash"), nullptr);
}
