#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/HitFlash.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/shooting/ShootTestWorld.h"

using namespace ShootTest;
using Varnik::ShootHandlerRegistry;

namespace {

struct Shooting : ShootWorld {
    std::vector<float> damages;
    ShootHandlerRegistry registry;
    std::vector<float> factors;
    Engine::Rx::DisposablePtr factorSub;

    void Start() {
        container.Bind<std::vector<float>>(damages);
        registry.Add<TargetHandler, std::vector<float>>();
        ShootWorld::Start(registry);
        factorSub = shoot->ShootTimeFactor.Subscribe([this](float f) { factors.push_back(f); });
    }
    void TearDown() override {
        factorSub->Dispose();
        ShootWorld::TearDown();
    }
};

}  // namespace

TEST_F(Shooting, ClockFiresEveryRateCarriesTheRemainderAndReadsRateAfresh) {
    range = 1000;
    Start();
    shoot->StartShooting();
    std::vector<size_t> counts;
    for (int i = 0; i < 9; ++i) {
        Frames(1, 0.125f);
        counts.push_back(Bullets().size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{1, 1, 1, 1, 2, 2, 2, 2, 3}));
    EXPECT_EQ(factors, (std::vector<float>{1, 0.25f, 0.5f, 0.75f, 1, 0.25f, 0.5f, 0.75f, 1}));

    // Halfway through a wait, a gate takes Rate from 0.5 to 0.125: the next frame fires at once.
    Frames(1, 0.125f);  // timer 0.25 of 0.5
    gameValues->AddValue(Varnik::UpgradeType::Rate, -0.375f);
    Frames(1, 0.125f);
    EXPECT_EQ(Bullets().size(), 4u);
    EXPECT_FLOAT_EQ(factors.back(), 1.0f);

    // Stopping ends the clock, not the bullets.
    shoot->StopShooting();
    factors.clear();
    Frames(3, 0.125f);
    EXPECT_TRUE(factors.empty());
    EXPECT_EQ(Bullets().size(), 4u);
}

TEST_F(Shooting, AtMostOneBulletPerFrameAndEachStartRunsItsOwnClock) {
    struct Case {
        float rate;
        int starts;
        int frames;
        size_t bullets;
    } cases[] = {
        {0.001f, 1, 5, 5},  // rate far below a frame: one a frame, surplus piles up in the timer
        {0.001f, 2, 3, 6},  // two routines, each one a frame
        {1.0f, 2, 3, 2},    // two routines, both fire on their first frame only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        rate = c.rate;
        range = 1000;
        if (!shoot) Start();
        upgrades._configs[Varnik::UpgradeType::Rate] = Stat(c.rate);
        for (auto* b : Bullets()) Engine::Destroy(&b->GetGameObject());
        Frames(1);
        for (int i = 0; i < c.starts; ++i) shoot->StartShooting();
        Frames(c.frames);
        EXPECT_EQ(Bullets().size(), c.bullets);
        shoot->Composite().Clear();  // what the flow does instead of StopShooting
    }
}

TEST_F(Shooting, BulletFliesStraightFromTheShootPointAndExpiresAtItsRange) {
    rate = 100;
    range = 10;
    Start();
    character->GetTransform().SetPosition({1, 0, 0});
    PlaceAhead<Engine::Component>(4);  // a volume without a shootable: flown through
    shoot->StartShooting();
    Frames(1);
    ASSERT_EQ(Bullets().size(), 1u);
    Varnik::ToothPasteBullet* bullet = Bullets()[0];
    EXPECT_EQ(bullet->GetTransform().Parent(), &level->GetTransform());
    EXPECT_FLOAT_EQ(bullet->GetTransform().LocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(bullet->BulletData.Damage, power);
    float lastZ = 0;
    for (int i = 0; i < 200 && !Bullets().empty(); ++i) {
        lastZ = Bullets()[0]->GetTransform().Position().z;
        EXPECT_FLOAT_EQ(Bullets()[0]->GetTransform().Position().x, 1.0f);
        Frames(1);
    }
    EXPECT_TRUE(Bullets().empty());
    EXPECT_TRUE(damages.empty());
    // The body's move lands on the next step, so the check sees it at 10 units or one step past.
    EXPECT_GE(lastZ, 10.0f);
    EXPECT_LE(lastZ, 10.2f + 1e-4f);
}

TEST_F(Shooting, HitGoesToTheHandlerSplashesAtTheVolumeAndEndsTheBullet) {
    rate = 100;
    power = 3;
    Start();
    shootConfig._toothPasteExplosionVFX = prefabs.FromJson({{"name", "Splash"}}, "splash");
    PlaceAhead<Target>(5);
    shoot->StartShooting();
    Frames(1);
    shoot->StopShooting();  // the bullet already in flight still hits and is handled
    Frames(60);
    EXPECT_EQ(damages, (std::vector<float>{3}));
    EXPECT_TRUE(Bullets().empty());
    Engine::GameObject* splash = level->Find("Splash");
    ASSERT_NE(splash, nullptr);
    // The near face of the 1-deep box at z 5, facing back at the gun.
    EXPECT_NEAR(splash->GetTransform().Position().z, 4.5f, 1e-4f);
    EXPECT_NEAR(splash->GetTransform().Forward().z, -1.0f, 1e-4f);
}

TEST_F(Shooting, HandlersAreFoundByExactClassOnly) {
    Start();
    auto* derived = PlaceAhead<DerivedTarget>(5);
    auto* bulletObject = Engine::GameObject::Create("B");
    auto* bullet = bulletObject->AddComponent<Varnik::ToothPasteBullet>();
    Varnik::ToothPasteBullet::HitData hit{derived, derived->GetComponent<Engine::Collider>(), bullet};
    try {
        handlers->Handle(hit);
        FAIL() << "a subclass must not borrow its base's handler";
    } catch (const Engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Can't find shoot handler for ShootTest.DerivedTarget");
    }
    EXPECT_TRUE(damages.empty());

    ShootHandlerRegistry twice;
    twice.Add<TargetHandler, std::vector<float>>().Add<TargetHandler, std::vector<float>>();
    EXPECT_THROW(Varnik::ToothPasteShootHandlerService(container, twice), Engine::InvalidOperationException);
}

// Every hit blinks what it hits and squashes its body, however fast the hits come: the body never
// drifts from its rest scale, and once they stop it is back at rest and no longer white.
TEST_F(Shooting, EachHitBlinksAndSquashesTheTargetWhichSettlesBackAtRest) {
    rate = 0.001f;  // a bullet every frame
    Start();
    Target* target = PlaceAhead<Target>(3);
    Engine::GameObject* body = Engine::GameObject::Create("Body", &target->GetGameObject());
    body->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    auto* renderer = body->AddComponent<Engine::MeshRenderer>();
    renderer->mesh = "tooth";
    auto* look = target->GetGameObject().AddComponent<Engine::HitFlash>();
    look->body.Reset(&body->GetTransform());

    for (int firing : {40, 1}) {  // a hit every frame, then a single one
        const size_t hitsBefore = damages.size();
        shoot->StartShooting();
        float whitest = 0, squashed = 0;
        for (int i = 0; i < firing + 60; ++i) {  // and a second for the last bullets to land and settle
            if (i == firing) shoot->StopShooting();
            Frames(1);
            whitest = std::max(whitest, renderer->flash);
            const float off = std::abs(body->GetTransform().LocalScale().y - 1.5f);
            squashed = std::max(squashed, off);
            ASSERT_LT(off, 0.5f) << "the squash runs away after " << firing;
        }
        EXPECT_GT(damages.size(), hitsBefore);
        EXPECT_GT(whitest, 0.5f) << firing;
        EXPECT_GT(squashed, 0.05f) << firing;
        EXPECT_EQ(renderer->flash, 0.0f) << firing;
        EXPECT_EQ(body->GetTransform().LocalScale(), Engine::Vector3(1.5f)) << firing;
    }
}
