#include "game/level/LevelStagesContainer.h"

#include "game/level/LevelStage.h"
#include "game/level/LevelTrack.h"
#include "platform/core/Exceptions.h"
#include "platform/render/SplineMesh.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/Spline.h"

#include <fmt/format.h>

#include <cmath>

namespace Varnik {

const std::vector<LevelStage*>& LevelStagesContainer::Stages() {
    // An empty result also counts as read, so a level without stages isn't searched again.
    if (!_stages) _stages = GetGameObject().GetComponentsInChildren<LevelStage>();
    return *_stages;
}

LevelStage* LevelStagesContainer::FirstStage() {
    auto& stages = Stages();
    if (stages.empty()) throw Engine::InvalidOperationException("Can't find first stage in level stages");
    return stages.front();
}

LevelStage* LevelStagesContainer::NextStage(const LevelStage* stage) {
    auto& stages = Stages();
    for (size_t i = 0; i < stages.size(); ++i) {
        if (stages[i] != stage) continue;
        // Checked before the read below: with three stages, index 2 throws instead of reading
        // index 3.
        if (i + 1 == stages.size()) throw Engine::InvalidOperationException("Can't find next stage for last stage");
        return stages[i + 1];
    }
    throw Engine::InvalidOperationException("Can't find stage in level stages");
}

}  // namespace Varnik

namespace Varnik {

namespace {

// The world pose of a track's start or end: where it is and which way it heads.
Engine::SplineSample TrackEnd(LevelTrack& track, bool start) {
    Engine::Spline* spline = track.Spline();
    return spline->Evaluate(start ? 0.0 : 1.0);
}

bool HasPath(LevelStage& stage) {
    LevelTrack* track = stage.Track();
    return track && track->Spline() && track->Spline()->PointCount() >= 2;
}

// A track's apron runs straight back from its start, so that a first stage's road reaches the
// bottom of the screen and the road goes on out of a mouth. Behind another stage's road it would
// cut straight across where that road still bends, and its border would show as a step beside
// the other's: there it only overlaps the join.
void TuckApronUnder(LevelTrack& track) {
    Engine::GameObject* apron = track.GetGameObject().Find("Apron");
    Engine::Spline* spline = apron ? apron->GetComponent<Engine::Spline>() : nullptr;
    if (!spline || spline->PointCount() != 2) return;
    std::vector<Engine::SplinePoint> points = spline->GetPoints(Engine::Space::Local);
    const Engine::Vector3 back = points[0].position - points[1].position;
    const float length = glm::length(back);
    if (length <= LevelStagesContainer::ApronOverlap) return;
    points[0].position = points[1].position + back * (LevelStagesContainer::ApronOverlap / length);
    spline->SetPoints(points, Engine::Space::Local);
}

}  // namespace

void LevelStagesContainer::ChainStages() {
    if (_chained) return;
    _chained = true;
    LevelStage* previous = nullptr;
    // Looked up afresh, not kept: a level put together in code may add its stages after waking.
    for (LevelStage* stage : GetGameObject().GetComponentsInChildren<LevelStage>()) {
        Engine::Transform& t = stage->GetTransform();
        if (previous && !t.Positioned() && HasPath(*previous)) {
            const Engine::SplineSample end = TrackEnd(*previous->Track(), false);
            // Only the heading carries over: a track that ends climbing does not tip the next one.
            const float yaw = glm::degrees(std::atan2(end.forward.x, end.forward.z));
            const Engine::Quaternion own = t.LocalRotation();
            t.SetPosition(end.position);
            t.SetRotation(Engine::Math::Euler(0.0f, yaw, 0.0f) * own);
            // Straight on from a road: the apron would only poke out of it. A turned stage keeps
            // its apron over the wedge the turn opens.
            const bool straightOn = std::abs(glm::dot(own, Engine::Math::Identity())) > 0.9999f;
            if (straightOn && HasPath(*stage) && previous->Track()->GetComponent<Engine::SplineMesh>())
                TuckApronUnder(*stage->Track());
        }
        previous = stage;
    }
}

std::string LevelStagesContainer::OpenJoin() {
    const auto& stages = Stages();
    for (size_t i = 0; i + 1 < stages.size(); ++i) {
        if (!HasPath(*stages[i]) || !HasPath(*stages[i + 1])) continue;
        const Engine::Vector3 end = TrackEnd(*stages[i]->Track(), false).position;
        const Engine::Vector3 start = TrackEnd(*stages[i + 1]->Track(), true).position;
        const float gap = glm::length(start - end);
        if (gap <= JoinTolerance) continue;
        return fmt::format(
            "the track of stage \"{}\" ends at [{:.2f}, {:.2f}, {:.2f}] but the track of stage \"{}\" starts at "
            "[{:.2f}, {:.2f}, {:.2f}], {:.2f} units away (leave out its position to start it where the one before "
            "ends)",
            stages[i]->GetGameObject().Name(), end.x, end.y, end.z, stages[i + 1]->GetGameObject().Name(), start.x,
            start.y, start.z, gap);
    }
    return {};
}

}  // namespace Varnik
