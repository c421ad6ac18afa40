/*
 * Drives a four-stage level through its stage changes and checks which transitor gets called, when
 * the current stage changes and what the factory refuses. Moving the tube onto a marker makes the
 * next physics step start a transition: the transitor for the current stage's kind runs TransitTo,
 * and the next stage becomes current once that has finished. The transitors write to one shared
 * log, while errors thrown inside a transition are gathered in a separate list. InitStage has to
 * come before the first marker, as the service has no current stage until then.
 */
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "game/level/ILevelProvider.h"
#include "game/toothpaste/ToothPasteComponents.h"
#include "game/level/Level.h"
#include "game/level/LevelStage.h"
#include "game/stages/LevelStageTransitionTrigger.h"
#include "game/level/LevelStagesContainer.h"
#include "game/stages/LevelStagesTransitionService.h"
#include "game/stages/LevelTransitorFactory.h"
#include "game/stages/StageTransitionComponents.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/CharacterTriggerHandlerService.h"
#include "game/track/TrackComponents.h"
#include "platform/analytics/Recorder.h"
#include "platform/async/Async.h"
#include "platform/core/Exceptions.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/store/MemoryKeyValueStore.h"

using namespace Varnik;
using Engine::GameObject;
using Engine::Vector3;

namespace {

// Logs its calls; a transition takes one second of game time, like the game's own.
struct LogTransitor : ILevelStageTransitor {
    LogTransitor(LevelStageType type, std::vector<std::string>& log) : type(type), log(log) {}
    LevelStageType StageType() const override { return type; }
    void Init(LevelStage& stage) override {
        log.push_back("init " + ToString(type) + " " + stage.GetGameObject().Name());
    }
    void Begin(LevelStage& stage) override {
        log.push_back("begin " + ToString(type) + " " + stage.GetGameObject().Name());
    }
    Engine::Async::Task<> TransitTo(LevelStage& next) override {
        log.push_back(ToString(type) + " -> " + next.GetGameObject().Name());
        // The coroutine keeps `next` by reference across this wait, so the stage has to outlive
        // it. Logging on both sides of the wait lets a test tell a started transition from a
        // finished one.
        co_await Engine::Async::Delay(1.0f);
        log.push_back("arrived " + next.GetGameObject().Name());
    }
    LevelStageType type;
    // A reference, so the owner of the list must outlive the transitor.
    std::vector<std::string>& log;
};

// A dependency the container hands to a transitor built by type.
struct Journal {
    std::vector<std::string> lines;
};
// Gets its log through an injected Journal, so it can be built by type from the container. Being a
// class of its own, it can also be told apart from a plain LogTransitor with dynamic_cast.
struct CleanTransitor : LogTransitor {
    explicit CleanTransitor(Journal& journal) : LogTransitor(LevelStageType::Clean, journal.lines) {}
};

struct TestLevelProvider : ILevelProvider {
    Level* level = nullptr;
    Level* Current() const override { return level; }
};

// Turns the expected exception into its message for comparison. Another exception type passes
// through and fails the test, and an action that throws nothing yields a text that none of the
// expected messages equal.
std::string FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Engine::InvalidOperationException& e) {
        return e.what();
    }
    return "no failure";
}

// A level of four stages, each ending in the shipped stage-end marker, and the shipped tube.
struct TransitionWorld : ::testing::Test {
    // 50 steps of this length make up the one second a LogTransitor waits.
    static constexpr float Frame = 0.02f;

    Engine::MemoryKeyValueStore store;
    Engine::Analytics::Recorder analytics;
    Engine::Runtime runtime{store, analytics};
    Engine::PrefabLibrary prefabs{VARNIK_SOURCE_DIR "/data", runtime.Components()};
    Engine::DI::Container container;
    Journal journal;
    // An alias, so transitors given `log` and the CleanTransitor given the journal write to the
    // same list. It is declared after `journal` because members are initialised in declaration
    // order.
    std::vector<std::string>& log = journal.lines;
    std::vector<std::string> failures;
    TestLevelProvider levels;
    CharacterContainerService* tube = nullptr;
    // The service is built from the factory and this router. Members are destroyed in reverse
    // order, so the service goes first, then the factory, then the router.
    std::unique_ptr<CharacterTriggerHandlerService> router;
    std::unique_ptr<LevelTransitorFactory> factory;
    std::unique_ptr<LevelStagesTransitionService> service;
    std::vector<LevelStage*> stages;
    std::vector<LevelStageTransitionTrigger*> markers;

    TransitionWorld() {
        // What a transition throws arrives here rather than at the test body. An exception_ptr
        // doesn't expose its message, so it is rethrown and caught to read it.
        Engine::Async::SetUnobservedExceptionHandler([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                failures.push_back(x.what());
            }
        });
        // The prefab library looks component types up in this registry, so they are registered
        // before the first Load below.
        RegisterTrackComponents(runtime.Components());
        RegisterToothPasteComponents(runtime.Components());
        RegisterStageTransitionComponents(runtime.Components());
        // CleanTransitor's Journal argument is resolved from this container, so the binding must
        // be there before a factory builds one.
        container.Bind(journal);

        auto* root = GameObject::Create("Level");
        levels.level = root->AddComponent<Level>();
        root->AddComponent<LevelStagesContainer>();
        const char* names[] = {"Collect", "Clean", "Shoot", "FinalShoot"};
        for (int i = 0; i < 4; ++i) {
            auto* stage = GameObject::Create(names[i], root)->AddComponent<LevelStage>();
            // The index doubles as the enum value, so `names` has to follow the order of
            // LevelStageType: 0 is Collect, 1 is Clean, 2 is Shoot.
            stage->_stageType = LevelStageType(i);
            stages.push_back(stage);
            auto* marker = Engine::Instantiate(*prefabs.Load("prefabs/props/stage_end.json"), MarkerAt(i),
                                               Engine::Math::Identity(), &stage->GetGameObject());
            markers.push_back(marker->GetComponent<LevelStageTransitionTrigger>());
        }

        tube = Engine::Instantiate(prefabs.Load("prefabs/track/character_container.json"))
                   ->GetComponent<CharacterContainerService>();
        router = std::make_unique<CharacterTriggerHandlerService>(*tube);
        LevelTransitorRegistry registry;
        // Clean is left out because CleanTransitor is registered for it below, and two transitors
        // for one kind make the factory fail. `type` is captured by value, as the lambda outlives
        // the loop variable.
        for (LevelStageType type : {LevelStageType::Collect, LevelStageType::Shoot, LevelStageType::FinalShoot})
            registry.Add("Log" + ToString(type), [this, type](const Engine::DI::Container&) {
                return std::make_unique<LogTransitor>(type, log);
            });
        registry.Add<CleanTransitor, Journal>();
        factory = std::make_unique<LevelTransitorFactory>(container, registry);
        service = std::make_unique<LevelStagesTransitionService>(*router, *factory, levels);
        service->Initialize();
        router->Resetup();
        Frames(1);
    }
    // The handler captured `this`, so it is removed before the fixture's members are destroyed.
    ~TransitionWorld() override { Engine::Async::SetUnobservedExceptionHandler(nullptr); }

    // Stage 0 ends at z 20 and stage 3 at z 80. Placing the markers and moving the tube both use
    // this formula, so the two meet exactly.
    static Vector3 MarkerAt(int stage) { return {0, 0, 20.0f * float(stage + 1)}; }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Step(Frame);
    }
    // Runs the tube into the marker of `stage` and lets the physics step report it.
    void EnterMarker(int stage) {
        tube->Character()->GetTransform().SetPosition(MarkerAt(stage));
        Frames(1);
    }
};

}  // namespace

TEST_F(TransitionWorld, MarkersCarryTheTubeThroughTheStagesOneTransitionEach) {
    EXPECT_EQ(service->CurrentStage(), nullptr);
    service->InitStage();
    EXPECT_EQ(service->CurrentStage(), stages[0]);
    EXPECT_EQ(service->GetNextStage(), stages[1]);
    EXPECT_EQ(log, (std::vector<std::string>{"init Collect Collect"}));

    // The word before the arrow is the transitor's own kind, so these lines also show that the
    // stage being left picks the transitor, not the one being entered.
    const char* expected[] = {"Collect -> Clean", "Clean -> Shoot", "Shoot -> FinalShoot"};
    for (int i = 0; i < 3; ++i) {
        log.clear();
        EnterMarker(i);
        EXPECT_FALSE(markers[i]->GetGameObject().ActiveSelf());
        EXPECT_EQ(log, (std::vector<std::string>{expected[i]}));
        // While the transitor works, the old stage is still current.
        Frames(25);
        EXPECT_EQ(service->CurrentStage(), stages[i]);
        EXPECT_EQ(service->GetNextStage(), stages[i + 1]);
        // With the frame in EnterMarker this makes 1 + 25 + 30 = 56 frames, or 1.12 s, past the
        // one-second wait. The checks above ran at 0.52 s, in the middle of it.
        Frames(30);
        // Just departure and arrival: the change itself calls neither Init nor Begin on a
        // transitor.
        EXPECT_EQ(log.size(), 2u);
        EXPECT_EQ(service->CurrentStage(), stages[i + 1]);
    }
    EXPECT_TRUE(failures.empty());

    // A new level's first stage replaces the current one without a transition.
    log.clear();
    service->InitStage();
    EXPECT_EQ(service->CurrentStage(), stages[0]);
    EXPECT_EQ(log, (std::vector<std::string>{"init Collect Collect"}));
}

TEST_F(TransitionWorld, AMarkerOnTheLastStageFailsAndLeavesTheStageCurrent) {
    service->InitStage();
    for (int i = 0; i < 3; ++i) {
        EnterMarker(i);
        // 56 frames with the one in EnterMarker, so each transition has ended before the next
        // marker is entered.
        Frames(55);
    }
    ASSERT_EQ(service->CurrentStage(), stages[3]);
    log.clear();
    EnterMarker(3);
    EXPECT_FALSE(markers[3]->GetGameObject().ActiveSelf());
    // The error comes through the fixture's handler; Frames itself returns normally.
    EXPECT_EQ(failures, (std::vector<std::string>{"Can't find next stage for last stage"}));
    // The missing next stage is noticed before a transitor is asked to move, so nothing is logged.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(service->CurrentStage(), stages[3]);
}

TEST_F(TransitionWorld, TheFactoryFindsTransitorsByKindAndRefusesTwoForOneKind) {
    EXPECT_EQ(factory->GetTransitor(LevelStageType::Clean).StageType(), LevelStageType::Clean);
    // StageType alone would not do, since a LogTransitor made for Clean reports the same kind.
    EXPECT_NE(dynamic_cast<CleanTransitor*>(&factory->GetTransitor(LevelStageType::Clean)), nullptr);

    LevelTransitorRegistry partial;
    partial.Add<CleanTransitor, Journal>();
    LevelTransitorFactory small(container, partial);
    EXPECT_EQ(FailureOf([&] { small.GetTransitor(LevelStageType::FinalShoot); }),
              "Can't find transitor for stage type: FinalShoot");

    LevelTransitorRegistry twice;
    twice.Add<CleanTransitor, Journal>();
    twice.Add("OtherCleanTransitor", [this](const Engine::DI::Container&) {
        return std::make_unique<LogTransitor>(LevelStageType::Clean, log);
    });
    EXPECT_EQ(FailureOf([&] {
                  // Construction and Build both sit inside the lambda, so the duplicate is caught
                  // whichever of them reports it.
                  LevelTransitorFactory duplicate(container, twice);
                  duplicate.Build();
              }),
              "Two transitors for stage type Clean: CleanTransitor and OtherCleanTransitor");

    // A kind with no class of its own gets the one for the other kinds; a class of its own wins.
    LevelTransitorRegistry rows;
    rows.Add<CleanTransitor, Journal>();
    rows.ForOtherKinds([this](const Engine::DI::Container&, LevelStageType kind) {
        return std::make_unique<LogTransitor>(kind, log);
    });
    LevelTransitorFactory byRows(container, rows);
    for (const StageKind& kind : StageKinds()) {
        SCOPED_TRACE(kind.name);
        ILevelStageTransitor& transitor = byRows.GetTransitor(kind.type);
        EXPECT_EQ(transitor.StageType(), kind.type);
        // True for Clean alone: its own class is used there, and the other kinds must come from
        // the fallback, which is handed the kind it is to serve.
        EXPECT_EQ(dynamic_cast<CleanTransitor*>(&transitor) != nullptr, kind.type == LevelStageType::Clean);
    }
}
