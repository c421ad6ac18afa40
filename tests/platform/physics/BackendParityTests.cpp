#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/PhysicsComponents.h"
#include "support/LogDifference.h"
#include "platform/scene/Scene.h"

using namespace Engine;

namespace {

// A busy field run for a number of steps on one backend: turned and scaled volumes under a
// turned, unevenly scaled parent, spheres and turned boxes on bodies sweeping through it, and
// between steps volumes that move, turn, grow, change parent, go inactive and come back, lose
// and regain their body, are destroyed (at the end of the frame or at once) and are added.
// Every message is logged as "<step> <Enter|Stay|Exit> <side that hears> <other side>".
std::vector<std::string> FieldLog(PhysicsWorld::Backend backend, int steps) {
    Scene scene;
    Current<Scene>::Scope sceneScope{&scene};
    PhysicsWorld physics(backend);
    Current<PhysicsWorld>::Scope physicsScope{&physics};

    std::vector<std::string> log;
    int step = 0;
    physics.SetObserver([&](PhysicsWorld::Message m, Collider& self, Collider& other) {
        static const char* const names[] = {"Enter", "Stay", "Exit"};
        log.push_back(std::to_string(step) + " " + names[int(m)] + " " + self.GetGameObject().Name() + " " +
                      other.GetGameObject().Name());
    });

    std::mt19937 rng(11);
    auto uniform = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto angles = [&] { return Vector3(uniform(-180, 180), uniform(-180, 180), uniform(-180, 180)); };

    GameObject* field = GameObject::Create("Field");
    field->GetTransform().SetEulerAngles({0, 30, 10});
    field->GetTransform().SetLocalScale({1.0f, 1.5f, 0.75f});
    GameObject* shelf = GameObject::Create("Shelf");
    shelf->GetTransform().SetPosition({0, 0, 2});

    int made = 0;
    auto addVolume = [&](GameObject* parent) {
        GameObject* go = GameObject::Create("V" + std::to_string(made), parent);
        go->GetTransform().SetLocalPosition({uniform(-6, 6), uniform(-3, 3), uniform(-6, 6)});
        go->GetTransform().SetLocalEulerAngles(angles());
        go->GetTransform().SetLocalScale({uniform(0.5f, 2), uniform(0.5f, 2), uniform(0.5f, 2)});
        Collider* c;
        if (made++ % 3 == 0) {
            auto* s = go->AddComponent<SphereCollider>();
            s->radius = uniform(0.2f, 0.8f);
            c = s;
        } else {
            auto* b = go->AddComponent<BoxCollider>();
            b->size = {uniform(0.2f, 2), uniform(0.2f, 2), uniform(0.2f, 2)};
            c = b;
        }
        c->isTrigger = made % 5 != 0;  // some solid ones: they pair only with trigger bodies
        c->center = {uniform(-0.3f, 0.3f), 0, 0};
        return go;
    };
    std::vector<GameObject*> volumes;
    for (int i = 0; i < 60; ++i) volumes.push_back(addVolume(field));

    struct Mover {
        Rigidbody* body;
        Vector3 phase;
    };
    std::vector<Mover> movers;
    for (int i = 0; i < 6; ++i) {
        GameObject* go = GameObject::Create("B" + std::to_string(i));
        auto* body = go->AddComponent<Rigidbody>();
        body->isKinematic = true;
        if (i % 2) {
            auto* b = go->AddComponent<BoxCollider>();
            b->size = {1.5f, 0.5f, 0.8f};
            b->isTrigger = i == 1;
        } else {
            auto* s = go->AddComponent<SphereCollider>();
            s->radius = 0.4f + 0.1f * i;
            s->isTrigger = i == 0;
        }
        movers.push_back({body, {uniform(0, 6.3f), uniform(0, 6.3f), uniform(0, 6.3f)}});
    }
    // A second sphere on one body's child: both belong to the same body, which hears for both.
    GameObject* arm = GameObject::Create("Arm", &movers[2].body->GetGameObject());
    arm->GetTransform().SetLocalPosition({1.2f, 0, 0});
    arm->AddComponent<SphereCollider>()->isTrigger = true;

    // Off to the side, a runner goes to and fro through a gate that has a body of its own.
    GameObject* gateObject = GameObject::Create("Gate");
    gateObject->GetTransform().SetPosition({0, 20, 0});
    gateObject->GetTransform().SetEulerAngles({0, 30, 0});
    auto* gate = gateObject->AddComponent<Rigidbody>();
    gateObject->AddComponent<BoxCollider>()->isTrigger = true;
    GameObject* runnerObject = GameObject::Create("Runner");
    auto* runner = runnerObject->AddComponent<Rigidbody>();
    runnerObject->AddComponent<SphereCollider>()->radius = 0.3f;

    std::map<int, std::function<void()>> script{
        {5, [&] { volumes[3]->SetActive(false); }},
        {9, [&] { volumes[3]->SetActive(true); }},
        {12, [&] { volumes[7]->GetComponent<Collider>()->SetEnabled(false); }},
        {14,
         [&] {
             field->GetTransform().SetPosition({0.5f, 0, -0.5f});
         }},
        {18, [&] { volumes[7]->GetComponent<Collider>()->SetEnabled(true); }},
        {20, [&] { Destroy(volumes[11]); }},
        {23, [&] { scene.DestroyImmediate(volumes[12]); }},
        // Without its body a volume moves on as a plain one; the gate rests as one.
        {26, [&] { gate->SetEnabled(false); }},
        {29, [&] { movers[3].body->SetEnabled(false); }},
        {33, [&] { movers[3].body->SetEnabled(true); }},
        {42, [&] { gate->SetEnabled(true); }},
        {34, [&] { volumes[20]->GetTransform().SetParent(&shelf->GetTransform(), false); }},
        {36,
         [&] {
             shelf->GetTransform().SetPosition({-1, 0.5f, 1});
         }},
        {40,
         [&] {
             for (int i = 0; i < 10; ++i) volumes.push_back(addVolume(i % 2 ? field : shelf));
         }},
        {44,
         [&] {
             if (auto* b = volumes[25]->GetComponent<BoxCollider>()) b->size *= 2.0f;
             if (auto* s = volumes[24]->GetComponent<SphereCollider>()) s->radius *= 2.0f;
             volumes[25]->GetComponent<Collider>()->MarkDirty();
             volumes[24]->GetComponent<Collider>()->MarkDirty();
         }},
        {48, [&] { field->SetActive(false); }},
        {50, [&] { field->SetActive(true); }},
        {55,
         [&] {
             scene.DestroyImmediate(&movers[4].body->GetGameObject());
             movers.erase(movers.begin() + 4);
         }},
    };

    for (step = 0; step < steps; ++step) {
        if (auto it = script.find(step); it != script.end()) it->second();
        const float t = 0.11f * float(step);
        for (const Mover& m : movers) {
            Vector3 p = m.phase;
            m.body->MovePosition({6 * std::sin(t + p.x), 3 * std::sin(0.7f * t + p.y), 6 * std::sin(0.5f * t + p.z)});
            m.body->GetTransform().SetEulerAngles({20 * t, 35 * t + p.x, 0});
        }
        runner->MovePosition({3 * std::sin(2.5f * t), 20, 0});
        // Props that sway by themselves between steps.
        for (int i = 30; i < 36; ++i)
            volumes[i]->GetTransform().SetLocalEulerAngles({0, 40 * t + float(i), 15.0f * float(i)});
        physics.Step();
        scene.FlushDestroyed();
    }
    physics.SetObserver({});
    return log;
}

size_t Count(const std::vector<std::string>& log, const std::string& phase) {
    size_t n = 0;
    for (const std::string& line : log) n += line.find(" " + phase + " ") != std::string::npos;
    return n;
}

}  // namespace

// The backends only differ in how they find the pairs worth testing: a volume they lose track of
// (after a move, a change of body, a return to the world) would show here as a missing message.
TEST(PhysicsBackendParity, ABusyFieldGivesTheSameMessagesOnBothBackends) {
    if (!PhysicsWorld::Has(PhysicsWorld::Backend::Bullet)) GTEST_SKIP() << "built without Bullet";
    const std::vector<std::string> bullet = FieldLog(PhysicsWorld::Backend::Bullet, 70);
    const std::vector<std::string> triggers = FieldLog(PhysicsWorld::Backend::Triggers, 70);

    // Enough happens for the comparison to mean something.
    EXPECT_GT(Count(bullet, "Enter"), 50u);
    EXPECT_GT(Count(bullet, "Exit"), 50u);
    EXPECT_EQ(Varnik::Testing::FirstDifference(bullet, "Bullet", triggers, "Triggers"), "");
}
