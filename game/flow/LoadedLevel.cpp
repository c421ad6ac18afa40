#include "game/flow/LoadedLevel.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/flow/GameTypes.h"
#include "game/level/LevelChecks.h"
#include "game/level/LevelEnvironment.h"
#include "game/level/LevelStage.h"
#include "game/stages/LevelStageTransitionTrigger.h"
#include "game/level/LevelStagesContainer.h"
#include "game/level/LevelTrack.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Current.h"
#include "game/level/TrackPlacement.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace Varnik {

namespace {

using Type = LevelStageType;

// Why no transition can carry the tube from a stage of kind `from` into one of kind `to`, or
// null: the chain rule of the kind's row (a transition into a pair it refuses would give the
// stage the shoot pose and the gun).
const char* ChainFault(Type from, Type to) {
    const StageKind* kind = FindStageKind(to);
    if (!kind || kind->mayFollow(from)) return nullptr;
    return kind->chainFault.c_str();
}

}  // namespace

const LevelEnvironmentsConfig* LoadedLevel::Environments() {
    auto* library = Engine::Current<Engine::AssetLibrary>::Get();
    if (!library) return nullptr;
    if (auto* found = library->Find<LevelEnvironmentsConfig>()) return found;
    return dynamic_cast<const LevelEnvironmentsConfig*>(&library->Load(LevelEnvironmentsConfig::File));
}

std::string LoadedLevel::MissingPiece() {
    if (const LevelEnvironmentsConfig* environments = Environments(); environments && !environments->Find(_environment))
        return fmt::format("unknown environment \"{}\" (known: {})", _environment, environments->Names());
    for (Level* inner : GetGameObject().GetComponentsInChildren<Level>(true))
        if (inner != this)
            return fmt::format("another level is nested inside it at \"{}\"", inner->GetGameObject().Path());
    LevelStagesContainer* container = StagesContainer();
    if (!container) return "the level has no LevelStagesContainer";
    const auto& stages = container->Stages();
    if (stages.empty()) return "the level has no stage";
    // Laid out as the built level will be, before anything is placed on the tracks.
    container->ChainStages();

    for (LevelStage* stage : stages) {
        if (stage->GetGameObject().GetComponents<LevelStage>().size() > 1)
            return fmt::format("object \"{}\" has more than one LevelStage", stage->GetGameObject().Name());
        if (!stage->Track()) return Named(*stage) + " has no track (a LevelTrack on it or below it)";
        if (!stage->Track()->Spline()) return Named(*stage) + "'s track has no Spline";
        if (std::string fault = stage->Track()->MissingPiece(); !fault.empty()) return Named(*stage) + ": " + fault;
        // The props placed by track coordinates stand on the track, where the tube will meet them.
        for (TrackPlacement* placement : stage->GetGameObject().GetComponentsInChildren<TrackPlacement>(true)) {
            if (placement->GetComponentInParent<LevelStage>() != stage) continue;
            if (std::string fault = placement->OffTrack(*stage->Track()); !fault.empty())
                return fmt::format("object \"{}\": {}", placement->GetGameObject().Path(), fault);
        }
        stage->PlaceProps();
    }
    // The road has no hole in it.
    if (std::string gap = container->OpenJoin(); !gap.empty()) return gap;
    for (size_t i = 0; i + 1 < stages.size(); ++i)
        if (const char* fault = ChainFault(stages[i]->Type(), stages[i + 1]->Type()))
            return fmt::format("{} is followed by {}: {}", Named(*stages[i]), Named(*stages[i + 1]), fault);
    for (size_t i = 0; i < stages.size(); ++i) {
        if (stages[i]->Type() != Type::Collect) continue;
        bool spent = false;
        for (size_t j = i + 1; j < stages.size() && !spent; ++j) spent = stages[j]->Type() == Type::Clean;
        if (!spent) return Named(*stages[i]) + " gathers paste that no clean stage after it spends";
    }
    // Nothing stops a clean stage's spending but the transition out of it.
    if (stages.back()->Type() == Type::Clean)
        return "the level ends on " + Named(*stages.back()) + ": its paste spending would run on into the next level";
    for (size_t i = 0; i + 1 < stages.size(); ++i)
        if (!ReachesOwn<LevelStageTransitionTrigger>(*stages[i]))
            return Named(*stages[i]) + " has no stage end that the tube can run through from its track";
    // Any stage end the tube meets moves it on from the stage it is in: one met where a stage starts
    // skips that stage, and one of a later stage met early leaves that later stage without an end.
    for (LevelTrack* track = nullptr; LevelStage * stage : stages) {
        track = stage->Track();
        for (auto* marker : GetGameObject().GetComponentsInChildren<LevelStageTransitionTrigger>(true)) {
            LevelStage* owner = marker->GetComponentInParent<LevelStage>();
            const auto at = std::find(stages.begin(), stages.end(), owner);
            for (auto* volume : marker->GetGameObject().GetComponents<Engine::Collider>()) {
                if (owner == stage && track->Reaches(*volume, 0.0))
                    return Named(*stage) + "'s stage end \"" + marker->GetGameObject().Name() +
                           "\" is where the tube starts the stage: it would end at once";
                if (at != stages.end() && at > std::find(stages.begin(), stages.end(), stage) &&
                    track->Reaches(*volume))
                    return fmt::format("the stage end \"{}\" of {} is met on the track of {}, before its own stage",
                                       marker->GetGameObject().Name(), Named(**at), Named(*stage));
            }
        }
    }
    // The rules of the features' own pieces.
    for (const LevelCheck& check : GameFeatures().List<LevelChecks>().All())
        if (std::string fault = check(*this, stages); !fault.empty()) return fault;
    return {};
}

}  // namespace Varnik
