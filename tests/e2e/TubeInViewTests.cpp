// What the camera shows: steered to either edge of the track, the tube stays whole on the screen
// in every stage kind and on every screen shape the game supports; and on every shipped level the
// tube hides little of what lies ahead in its lane.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "app/Autoplay.h"
#include "game/cleaning/MouthToothProps.h"
#include "game/flow/GameStateMachine.h"
#include "game/level/LevelStage.h"
#include "game/level/LevelTrack.h"
#include "game/props/GateProps.h"
#include "game/props/SawProps.h"
#include "game/shooting/ToothProps.h"
#include "game/stages/LevelStagesTransitionService.h"
#include "game/track/CameraService.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/TrackAgent.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/Spline.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "support/HeadlessWorld.h"

using namespace Varnik;

namespace {

// A rectangle on the screen, in pixels.
struct ScreenRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float Area() const { return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0); }
    ScreenRect Intersect(const ScreenRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

// Where `object` and everything under it is drawn: each mesh's bounds in its own space, turned
// into the world (moved by `shift`) and projected through the camera. Empty when nothing is drawn
// or something lies behind the camera.
std::optional<ScreenRect> DrawnRect(const Engine::GameObject& object, const Engine::Camera& camera,
                                    Engine::Vector3 shift = Engine::Vector3(0.0f)) {
    std::optional<ScreenRect> rect;
    Engine::MeshData baked;
    auto add = [&](const Engine::MeshData& mesh, const Engine::Transform& transform) -> bool {
        if (mesh.positions.empty()) return true;
        Engine::Vector3 lo = mesh.positions[0], hi = mesh.positions[0];
        for (const auto& p : mesh.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
        const Engine::Matrix4 toWorld = transform.LocalToWorldMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            const Engine::Vector3 local(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z);
            const Engine::Vector3 world = Engine::Vector3(toWorld * Engine::Vector4(local, 1.0f)) + shift;
            const Engine::Vector3 p = camera.WorldToScreenPoint(world);
            if (p.z <= 0) return false;
            if (!rect) rect = ScreenRect{p.x, p.y, p.x, p.y};
            rect->x0 = std::min(rect->x0, p.x), rect->y0 = std::min(rect->y0, p.y);
            rect->x1 = std::max(rect->x1, p.x), rect->y1 = std::max(rect->y1, p.y);
        }
        return true;
    };
    for (auto* r : object.GetComponentsInChildren<Engine::MeshRenderer>())
        if (const Engine::MeshData* mesh = r->mesh.empty() ? nullptr : Engine::ProceduralMeshes::Find(r->mesh))
            if (!add(*mesh, r->GetTransform())) return std::nullopt;
    for (auto* r : object.GetComponentsInChildren<Engine::SkinnedMeshRenderer>())
        if (const Engine::MeshData* mesh = Engine::ProceduralMeshes::Find(r->mesh)) {
            r->BakeMesh(*mesh, baked);  // the tube as it bends now
            if (!add(baked, r->GetTransform())) return std::nullopt;
        }
    return rect;
}

// The parameter is the screen size in pixels, width first and then height.
class TubeInView : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(TubeInView, AtBothTrackEdgesInEveryStageKind) {
    const auto [width, height] = GetParam();
    Engine::MemoryKeyValueStore store;
    store.SetInt("LEVELINDEX", 2);  // a level with all four stage kinds
    Testing::HeadlessWorld world(&store);
    world.Session().GetRuntime().GetScreen().SetSize(width, height);
    world.Start();
    auto& machine = world.Resolve<GameStateMachine>();
    auto& stages = world.Resolve<LevelStagesTransitionService>();
    auto& tubes = world.Resolve<CharacterContainerService>();
    auto* tube = tubes.Character()->GetGameObject().GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    ASSERT_NE(tube, nullptr);
    App::Autoplay bot(world.Session(), world.input);

    std::set<LevelStageType> checked;
    for (int frame = 0; frame < 60 * 120 && world.Session().LevelsCompleted() == 0 && checked.size() < 4; ++frame) {
        bot.Frame();
        world.Step();
        if (machine.CurrentState() != GameStateMachine::State::Game || !stages.CurrentStage()) continue;
        const LevelStageType type = stages.CurrentStage()->Type();
        // Once a stage has run a second, after its camera glide.
        if (checked.count(type) || frame % 60) continue;
        checked.insert(type);
        TrackAgent& agent = *tubes.Character()->Agent();
        const float before = agent.Horizontal();
        for (float edge : {-1.0f, 1.0f}) {
            agent.MoveHorizontal(edge - agent.Horizontal());
            world.Step();
            // The whole tube, as drawn.
            const auto rect = DrawnRect(tube->GetGameObject(), *Engine::Camera::Main());
            ASSERT_TRUE(rect.has_value()) << ToString(type) << ": the tube is behind the camera";
            EXPECT_TRUE(rect->x0 >= 0 && rect->x1 <= width && rect->y0 >= 0 && rect->y1 <= height)
                << ToString(type) << " at edge " << edge << ": the tube is drawn from " << rect->x0 << ", " << rect->y0
                << " to " << rect->x1 << ", " << rect->y1;
            // In the lower part of the screen (y counts up from the bottom), the road ahead above it.
            EXPECT_LT((rect->y0 + rect->y1) * 0.5f, height * 0.45f)
                << ToString(type) << ": the tube is drawn from " << rect->y0 << " to " << rect->y1 << " of " << height
                << " pixels up";
        }
        agent.MoveHorizontal(before - agent.Horizontal());
    }
    EXPECT_EQ(checked.size(), 4u);
}

// 9:16, 9:19.5, 9:21 and 16:9.
INSTANTIATE_TEST_SUITE_P(Screens, TubeInView,
                         testing::Values(std::pair{720, 1280}, std::pair{1080, 2340}, std::pair{720, 1680},
                                         std::pair{1280, 720}));

int ShippedLevelCount() {
    std::ifstream in(VARNIK_SOURCE_DIR "/data/config/levels_storage.json");
    return static_cast<int>(nlohmann::json::parse(in).at("_levels").size());
}

// What the player must see coming: the saws, gates and teeth of the stage being run, and in a
// clean stage the teeth of the mouth.
std::vector<Engine::GameObject*> ThingsAhead(LevelStage& stage) {
    std::vector<Engine::GameObject*> things;
    const Engine::GameObject& root = stage.GetGameObject();
    for (auto* c : root.GetComponentsInChildren<SawProps>()) things.push_back(&c->GetGameObject());
    for (auto* c : root.GetComponentsInChildren<GateProps>()) things.push_back(&c->GetGameObject());
    for (auto* c : root.GetComponentsInChildren<BaseToothProps>()) things.push_back(&c->GetGameObject());
    for (auto* c : root.GetComponentsInChildren<MouthToothProps>()) things.push_back(&c->GetGameObject());
    return things;
}

// The most of a thing ahead that the tube covers on screen, with where it happened.
struct Worst {
    float covered = 0;
    std::string where;
};

// A level by its index, on a screen of this width and height.
class RoadInView : public testing::TestWithParam<std::tuple<int, std::pair<int, int>>> {};

// From close by to this far ahead (along the track, centre to centre), a thing in the tube's lane
// is never more than a quarter hidden behind it. Nearer than that the two are about to meet.
// Nearer than this it is also on the screen, even where the track bends away.
constexpr float NearestAhead = 2.0f, FarthestAhead = 15.0f, MostCovered = 0.25f, InViewAhead = 12.0f;

// The bot plays the level; every few frames, with the camera settled on its stage pose, the tube
// is put (on screen only) into the lane of each saw, gate and tooth ahead of it, and the share of
// that thing's screen rect that the tube's rect covers is measured.
TEST_P(RoadInView, TheTubeHidesLittleOfWhatIsAheadInItsLane) {
    const auto [index, size] = GetParam();
    const auto [width, height] = size;
    Engine::MemoryKeyValueStore store;
    store.SetInt("LEVELINDEX", index);
    Testing::HeadlessWorld world(&store);
    world.Session().GetRuntime().GetScreen().SetSize(width, height);
    world.Start();
    auto& machine = world.Resolve<GameStateMachine>();
    auto& stages = world.Resolve<LevelStagesTransitionService>();
    auto& cameraRig = world.Resolve<CameraService>();
    Character& character = *world.Resolve<CharacterContainerService>().Character();
    auto* tube = character.GetGameObject().GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    ASSERT_NE(tube, nullptr);
    App::Autoplay bot(world.Session(), world.input);
    const ScreenRect screen{0, 0, float(width), float(height)};

    std::map<LevelStageType, Worst> worst;
    std::set<LevelStageType> measured;
    for (int frame = 0; frame < 60 * 150 && world.Session().LevelsCompleted() == 0; ++frame) {
        bot.Frame();
        world.Step();
        LevelStage* stage = stages.CurrentStage();
        if (machine.CurrentState() != GameStateMachine::State::Game || !stage || frame % 4) continue;
        TrackAgent& agent = *character.Agent();
        const Engine::SplineSample at = agent.CurrentSample();
        // Gliding between stages: the stage's own framing starts when the glide ends and the
        // stage has become the current one.
        if (agent.Track() != stage->Track() ||
            glm::distance(cameraRig.GetTransform().Position(), cameraRig.PosePosition(at)) > 1e-3f)
            continue;
        const Engine::Camera& camera = *Engine::Camera::Main();
        Engine::Spline& track = *stage->Track()->Spline();
        measured.insert(stage->Type());
        for (Engine::GameObject* thing : ThingsAhead(*stage)) {
            const Engine::Vector3 position = thing->GetTransform().Position();
            const Engine::SplineSample there = track.Project(position);
            if (there.percent <= agent.Percent()) continue;
            const float ahead = float(track.CalculateLength(agent.Percent(), there.percent));
            if (ahead < NearestAhead || ahead > FarthestAhead) continue;
            const float lane = glm::dot(position - there.position, there.right);
            const float tubeLane = agent.Horizontal() * stage->Track()->Width();
            const auto tubeRect = DrawnRect(tube->GetGameObject(), camera, at.right * (lane - tubeLane));
            const auto thingRect = DrawnRect(*thing, camera);
            ASSERT_TRUE(tubeRect.has_value()) << "the tube is behind the camera";
            if (!thingRect) continue;  // hidden by the game (a gate whose twin was passed)
            const ScreenRect shown = thingRect->Intersect(screen);
            if (ahead <= InViewAhead) {
                ASSERT_GT(shown.Area(), 0.0f) << stage->GetGameObject().Name() << ": " << thing->Name() << " " << ahead
                                              << " ahead in lane " << lane << " is off the screen";
            }
            if (shown.Area() <= 0) continue;
            const float covered = tubeRect->Intersect(shown).Area() / shown.Area();
            Worst& w = worst[stage->Type()];
            if (covered > w.covered) {
                std::ostringstream where;
                where << stage->GetGameObject().Name() << ", " << thing->Name() << " " << ahead << " ahead in lane "
                      << lane;
                w = {covered, where.str()};
            }
        }
    }
    EXPECT_EQ(world.Session().LevelsCompleted(), 1);
    for (const auto& [type, w] : worst) {
        EXPECT_LE(w.covered, MostCovered)
            << ToString(type) << ": " << int(w.covered * 100) << "% covered at " << w.where;
    }
}

std::string ScreenName(const testing::TestParamInfo<RoadInView::ParamType>& info) {
    const auto& [index, size] = info.param;
    return "Level" + std::to_string(index + 1) + "_" + std::to_string(size.first) + "x" + std::to_string(size.second);
}

// 9:21, 9:16 and 16:9.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, RoadInView,
                         testing::Combine(testing::Range(0, ShippedLevelCount()),
                                          testing::Values(std::pair{720, 1680}, std::pair{720, 1280},
                                                          std::pair{1280, 720})),
                         ScreenName);

}  // namespace
