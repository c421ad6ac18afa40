/*
 * Plays a level from start to end in a real GameSession, with a memory store and no analytics, and
 * judges what happened. Prove calls Play once for each input, so each run starts from a fresh
 * session and an empty store. Play subscribes to the game's events and steps it frame by frame,
 * filling a RunFigures with one StageFigures per stage. BrokenRules then reads only those figures,
 * and Rows prints them, so a new rule needs its figure gathered in Play first. The run named "bot"
 * is played by Autoplay and held to all the rules; the careless replays are held to just a few.
 */
#include "app/LevelProver.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "app/Replay.h"
#include "platform/input/InputScript.h"
#include "game/cleaning/MouthToothProps.h"
#include "game/flow/GameStateMachine.h"
#include "game/flow/LevelService.h"
#include "game/hud/GameStatsLabelsUI.h"
#include "game/progress/Wallet.h"
#include "game/ui/WinEarningsUI.h"
#include "game/level/Level.h"
#include "game/level/LevelStage.h"
#include "game/level/LevelStagesContainer.h"
#include "game/props/GateProps.h"
#include "game/props/GatePropsTrigger.h"
#include "game/props/SawPropsTrigger.h"
#include "game/shooting/ToothPasteShootHandlerService.h"
#include "game/shooting/ToothPasteShootService.h"
#include "game/shooting/ToothProps.h"
#include "game/stages/LevelStageTransitionTrigger.h"
#include "game/stages/LevelStagesTransitionService.h"
#include "game/toothpaste/ToothPasteCapacityLabel.h"
#include "game/toothpaste/ToothPasteProps.h"
#include "game/toothpaste/ToothPastePropsTrigger.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/CharacterTriggerHandlerService.h"
#include "game/upgrades/GameUpgradeValuesService.h"
#include "platform/analytics/NullSink.h"
#include "platform/core/Exceptions.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/store/MemoryKeyValueStore.h"

namespace Varnik::App {

namespace {

using State = GameStateMachine::State;

// Goes by the object's name, so renaming the splash object would make the count 0 without any
// error.
int SplashesOn(Engine::GameObject& level) {
    int count = 0;
    for (auto* system : level.GetComponentsInChildren<Engine::ParticleSystem>(true))
        if (system->GetGameObject().Name() == "ToothPasteSplash") ++count;
    return count;
}

// Whatever belongs to `stage` itself, not to a stage nested below it.
template <class T>
std::vector<T*> OwnOf(LevelStage& stage) {
    std::vector<T*> own;
    // The word `template` is needed because the type of `c` depends on T; without it the compiler
    // would read the < as a comparison.
    for (T* c : stage.GetGameObject().GetComponentsInChildren<T>(true))
        if (c->template GetComponentInParent<LevelStage>() == &stage) own.push_back(c);
    return own;
}

}  // namespace

int LevelProver::RunFigures::Coins() const {
    int coins = 0;
    for (auto& s : stages) coins += s.coins;
    return coins;
}

namespace {

// The replays' keys as the program's keyboard has them: the arrows steer, Space and Return confirm.
Replay::Keys ReplayKeys() {
    Replay::Keys keys;
    // Any other key name steers 0 and confirms nothing.
    keys.steer = [](const std::string& name) { return name == "Left" ? -1 : name == "Right" ? 1 : 0; };
    keys.press = [](const std::string& name) { return name == "Space" || name == "Return"; };
    return keys;
}

// A careless player, written as a replay: a tap in the open view to start, then `then`.
LevelProver::Input Careless(const std::string& name, const std::string& then) {
    const std::string text = "# " + name + "\n10 down 0.5 0.55\n12 up 0.5 0.55\n" + then;
    return {name, [name, text](GameSession& session) -> LevelProver::Driver {
                // The replay is shared with the returned driver, so it lives on after this
                // function ends and as long as the driver does.
                auto replay = std::make_shared<Replay>(session, Engine::InputScript::Parse(text, name), ReplayKeys());
                return [replay] { return replay->Frame(); };
            }};
}

}  // namespace

// The bot has no maker, which is what tells Play to set up Autoplay. Its name matters too:
// BrokenRules and Rows look for "bot". The side keys are never let go, so those players press
// against one side for the whole run.
std::vector<LevelProver::Input> LevelProver::StandardInputs() {
    return {{"bot", {}},
            Careless("idle", ""),
            Careless("left", "14 key Left down\n"),
            Careless("right", "14 key Right down\n")};
}

// A path that exists as given wins over one inside the data folder. If neither exists, the open
// fails and the error carries the label.
LevelProver::Proof LevelProver::ProveFile(const std::string& file, const std::string& label) {
    std::filesystem::path path(file);
    if (!std::filesystem::exists(path) && std::filesystem::exists(std::filesystem::path(_dataDir) / path))
        path = std::filesystem::path(_dataDir) / path;
    std::ifstream in(path);
    if (!in) throw Engine::DataError(label + ": cannot be read");
    nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
    if (level.is_discarded()) throw Engine::DataError(label + ": is not JSON");
    return Prove(level, label);
}

LevelProver::Proof LevelProver::Prove(const nlohmann::json& level, const std::string& label,
                                      const std::vector<Input>& inputs) {
    Proof proof;
    proof.level = label;
    // The runs stay in the order of the inputs, and both the broken rules and the printed rows
    // follow it.
    for (const Input& input : inputs) proof.runs.push_back(Play(level, label, input));
    proof.broken = BrokenRules(proof.runs);
    return proof;
}

LevelProver::RunFigures LevelProver::Play(const nlohmann::json& levelJson, const std::string& label,
                                          const Input& input) {
    Engine::MemoryKeyValueStore store;
    Engine::Analytics::NullSink analytics;
    GameSession session(store, analytics, _dataDir);
    // The level under proof becomes the session's only level, and it has to be in place before
    // Start.
    session.UseLevels({session.Prefabs().FromJson(levelJson, label)});
    session.Start();

    std::unique_ptr<Engine::ScriptedInput> scripted;
    std::unique_ptr<Autoplay> bot;
    Driver driver;
    if (input.make) {
        driver = input.make(session);
    } else {
        scripted = std::make_unique<Engine::ScriptedInput>(session.GetRuntime().Input());
        bot = std::make_unique<Autoplay>(session, *scripted);
        // Holds `bot` by reference, which works because both live until the end of Play. Every bot
        // frame has the same fixed length, so its run does not depend on the machine's speed.
        driver = [&bot] {
            bot->Frame();
            return GameSession::FrameTime;
        };
    }

    auto& machine = session.Resolve<GameStateMachine>();
    auto& transitions = session.Resolve<LevelStagesTransitionService>();
    auto& upgrades = session.Resolve<GameUpgradeValuesService>();
    Character& character = *session.Resolve<CharacterContainerService>().Character();
    auto* label_ = character.GetGameObject().GetComponentInChildren<ToothPasteCapacityLabel>(true);
    Level* current = session.Resolve<LevelService>().Current();
    Engine::GameObject& level = current->GetGameObject();
    const std::vector<LevelStage*> stages = current->StagesContainer()->Stages();

    RunFigures run;
    run.input = input.name;
    std::map<const LevelStage*, size_t> index;
    for (LevelStage* stage : stages) {
        // Taken before the push, so the index is the place the stage is about to get in
        // `run.stages`.
        index[stage] = run.stages.size();
        StageFigures f;
        f.name = stage->GetGameObject().Name();
        f.type = stage->Type();
        f.strips = static_cast<int>(OwnOf<ToothPasteProps>(*stage).size());
        f.finalTooth = !OwnOf<FinalToothProps>(*stage).empty();
        run.stages.push_back(f);
    }
    // Gives a pointer into `run.stages`, so no stage may be added after this point: a growing
    // vector would move its entries. It is null when no stage is on, or one that the level did not
    // list, and the counters then skip the event.
    auto now = [&]() -> StageFigures* {
        LevelStage* stage = transitions.CurrentStage();
        auto it = stage ? index.find(stage) : index.end();
        return it == index.end() ? nullptr : &run.stages[it->second];
    };

    // What happens, counted on the stage that is on when it happens.
    int shotsThisFrame = 0;
    std::vector<Engine::Rx::DisposablePtr> watching;
    watching.push_back(session.Resolve<ToothPasteShootService>().ShootTimeFactor.Subscribe([&](float factor) {
        // Counts a shot each time the factor is reported at 1 or more. The loop clears the counter
        // just before each step, so it holds the shots of one frame.
        if (factor >= 1.0f) ++shotsThisFrame;
    }));
    std::set<const void*> eaten;
    auto& triggers = session.Resolve<CharacterTriggerHandlerService>();
    watching.push_back(triggers.RegisterEnter<ToothPastePropsTrigger>([&](ToothPastePropsTrigger& strip) {
        // Entering the same strip again does not count twice. The stage is tested first, so a
        // strip met while no stage is on is not marked and can still count later.
        if (StageFigures* f = now(); f && eaten.insert(&strip).second) ++f->stripsEaten;
    }));
    // The gate's own handler may switch it off before this hears of it: each gate counts once.
    std::set<const void*> gatesPassed;
    watching.push_back(triggers.RegisterEnter<GatePropsTrigger>([&](GatePropsTrigger& trigger) {
        GateProps* gate = trigger.Component();
        if (StageFigures* f = now(); f && gate && gatesPassed.insert(gate).second) ++f->gatesPassed;
    }));
    watching.push_back(triggers.RegisterEnter<SawPropsTrigger>([&](SawPropsTrigger&) {
        // Unlike strips and gates, every entry counts, so the same saw can add several hits.
        if (StageFigures* f = now()) ++f->sawHits;
    }));
    watching.push_back(session.Resolve<GameStatsLabelsUI>().MoneyLabelShown.Subscribe([&](int value) {
        // Coins are taken from the money labels the game shows and go to the stage that is on when
        // the label appears.
        if (StageFigures* f = now()) f->coins += value;
    }));
    watching.push_back(
        session.Resolve<ToothPasteShootHandlerService>().Handled.Subscribe([&](const ToothPasteBullet::HitData& hit) {
            // Credited to the stage that owns the tooth and not to the current one, so the result
            // holds even if the stage changes while the paste is in flight.
            if (auto* final = dynamic_cast<FinalToothProps*>(hit.Shootable); final && final->CalculateHealth() <= 0)
                if (LevelStage* stage = final->GetComponentInParent<LevelStage>(); stage && index.count(stage))
                    run.stages[index[stage]].finalToothBroken = true;
        }));

    // Every tooth there is, to count the clean ones at the end: a tooth shot clean goes away.
    std::vector<std::pair<size_t, Engine::Ref<BaseToothProps>>> shootable;
    // Kept apart from the shootable teeth because a missing one is judged the other way: a shot
    // tooth that is gone was cleaned, while a mouth tooth has to be there and clear to count.
    std::vector<std::pair<size_t, Engine::Ref<MouthToothProps>>> mouth;
    for (LevelStage* stage : stages) {
        for (auto* tooth : OwnOf<BaseToothProps>(*stage))
            shootable.emplace_back(index[stage], Engine::Ref<BaseToothProps>(tooth));
        for (auto* tooth : OwnOf<MouthToothProps>(*stage))
            mouth.emplace_back(index[stage], Engine::Ref<MouthToothProps>(tooth));
    }

    // The bot's frames are built into render lists as the window would draw them, to count their
    // triangles: the same frames on any machine, with no GPU needed.
    std::unique_ptr<Engine::RenderWorld> world = bot ? std::make_unique<Engine::RenderWorld>() : nullptr;
    auto countTriangles = [&](float step) {
        const Engine::Camera* camera = Engine::Camera::Main();
        // Without a bot there is no world, so this does nothing and the careless runs keep 0
        // triangles.
        if (!world || !camera) return;
        world->Step(session.GetRuntime().GetScene(), step);
        const auto& screen = session.GetRuntime().GetScreen();
        const long triangles = world->Build(*camera, screen.Width(), screen.Height()).Triangles();
        StageFigures* f = machine.CurrentState() == State::Game ? now() : nullptr;
        if (f) f->mostTriangles = std::max(f->mostTriangles, triangles);
        if (triangles <= run.mostTriangles) return;
        // The figure and the stage name change together, so the message in BrokenRules names the
        // stage of the very frame that set the record.
        run.mostTriangles = triangles;
        run.mostTrianglesStage = f ? f->name : "(menus)";
    };

    auto& wallet = session.Resolve<Wallet>();
    // -1 means not read yet, since an empty wallet is a valid 0.
    int moneyAtStart = -1;
    WinEarningsUI* earnings = nullptr;
    for (auto& root : session.GetRuntime().GetScene().Roots())
        if (!earnings) earnings = root->GetComponentInChildren<WinEarningsUI>(true);
    // `run.seconds` grows only in the Game state, so time in the menus counts neither towards the
    // budget nor towards the level's length.
    while (session.LevelsCompleted() == 0 && run.seconds < Budget) {
        const float step = driver();
        // Read before the step of the first frame seen in the Game state, so that money earned in
        // that step counts as gain.
        if (moneyAtStart < 0 && machine.CurrentState() == State::Game) moneyAtStart = wallet.Money().Value();
        shotsThisFrame = 0;
        session.Step(step);
        countTriangles(step);
        run.mostShotsInAFrame = std::max(run.mostShotsInAFrame, shotsThisFrame);
        // Counting walks the whole level, so it is done every 30th frame; a peak between two
        // samples can be missed.
        if (session.Frames() % 30 == 0) run.splashesSeen = std::max(run.splashesSeen, SplashesOn(level));
        if (machine.CurrentState() != State::Game) continue;
        run.seconds += step;
        LevelStage* stage = transitions.CurrentStage();
        if (!stage || !index.count(stage)) continue;
        // The stage runs until its end marker is passed; after that the transition carries the
        // tube on, with CurrentStage still naming the stage left.
        auto* end = stage->GetGameObject().GetComponentInChildren<LevelStageTransitionTrigger>(true);
        // The level's time has already been added above, so the carry between stages counts for
        // the level but for no stage, and the stage times add up to less than the whole.
        if (end && !end->GetGameObject().ActiveSelf()) continue;
        StageFigures& f = run.stages[index.at(stage)];
        f.seconds += step;
        f.shots += shotsThisFrame;
        // The rate is the time between shots: at 0.5 s a full second adds 2 expected shots. It is
        // read every frame, so a change halfway through a stage counts from then on.
        f.expectedShots += step / upgrades.Rate();
        // A label that is still growing or shrinking counts as not shown until it is within a
        // hundredth of its full size.
        const bool labelShown =
            label_ && label_->GetGameObject().ActiveInHierarchy() && label_->GetTransform().LocalScale().x > 0.99f;
        if (!labelShown) ++f.framesWithoutLabel;
    }
    run.completed = session.LevelsCompleted() > 0;
    for (auto& [i, tooth] : shootable) {
        ++run.stages[i].teeth;
        // The null test comes first, since the tooth may be gone by now.
        if (!tooth || tooth->Data().IsClear()) ++run.stages[i].teethCleaned;
    }
    for (auto& [i, tooth] : mouth) {
        ++run.stages[i].teeth;
        if (tooth && tooth->Data().IsClear()) ++run.stages[i].teethCleaned;
    }
    // A splash lasts as long as its particles: a second on, none is left from the hits of the level.
    session.RunFor(1.0f);
    // Has to be counted before the loop below, after which `level` may no longer exist.
    run.splashesLeft = SplashesOn(level);
    // The bot plays on to the menu after the win screen (the level goes with it).
    if (bot && run.completed) {
        // At most 600 frames, so a win screen that never closes ends the run with `rewardTaken`
        // false. The total is read on every frame the panel is up, and the last value stays.
        for (int i = 0; i < 600 && machine.CurrentState() != State::MainMenu; ++i) {
            const float step = driver();
            session.Step(step);
            countTriangles(step);
            if (earnings && earnings->GetGameObject().ActiveInHierarchy()) run.winScreenTotal = earnings->Total();
        }
        run.rewardTaken = machine.CurrentState() == State::MainMenu;
        run.walletGain = wallet.Money().Value() - std::max(moneyAtStart, 0);
    }
    // The handlers write to local variables of this function, and the session outlives those
    // because it was declared before them. Ending the subscriptions here keeps a late event from
    // reaching variables that are gone.
    for (auto& w : watching) w->Dispose();
    return run;
}

// Returns one message for each breach, in the order of the runs; an empty list means the level
// passed. Generate logs the first message, so the order decides which one is seen.
std::vector<std::string> LevelProver::BrokenRules(const std::vector<RunFigures>& runs) {
    std::vector<std::string> broken;
    for (const RunFigures& run : runs) {
        if (!run.completed) broken.push_back(fmt::format("the {} run does not end within {:g} s", run.input, Budget));
        // Holds for every run: a single shot outside a shooting stage breaks the rule, whoever
        // plays.
        for (const StageFigures& s : run.stages)
            if (!IsShooting(s.type) && s.shots > 0)
                broken.push_back(fmt::format("the {} run fires {} shots in stage \"{}\" ({}), which is no shoot stage",
                                             run.input, s.shots, s.name, ToString(s.type)));
        // The rules on length, cleaning, coins and triangles are for the bot alone; a careless
        // player may well clean or earn nothing.
        if (run.input != "bot") continue;
        for (const StageFigures& s : run.stages) {
            if (s.type == LevelStageType::Clean && s.teethCleaned == 0)
                broken.push_back(fmt::format("stage \"{}\" (Clean) cleans nothing", s.name));
            // The limits themselves pass. A stage the run never reached has 0 seconds and is
            // reported here too.
            if (s.seconds < ShortestStage || s.seconds > LongestStage)
                broken.push_back(fmt::format("stage \"{}\" ({}) lasts {:.1f} s; a stage lasts {:g} to {:g} s", s.name,
                                             ToString(s.type), s.seconds, ShortestStage, LongestStage));
        }
        if (run.Coins() == 0) broken.push_back("the level has no coins to earn");
        if (run.mostTriangles > MostTriangles)
            broken.push_back(fmt::format("a frame of stage \"{}\" draws {} triangles; a frame draws at most {}",
                                         run.mostTrianglesStage, run.mostTriangles, MostTriangles));
        // A run that did not end has already been reported above, and its length would only show
        // the budget.
        if (run.completed && (run.seconds < ShortestLevel || run.seconds > LongestLevel))
            broken.push_back(fmt::format("the bot's run lasts {:.1f} s; a level lasts {:g} to {:g} s", run.seconds,
                                         ShortestLevel, LongestLevel));
    }
    return broken;
}

std::string LevelProver::Header() {
    // The column widths appear again in both formats of Rows; a change has to be made in all three
    // for the table to line up.
    return fmt::format("{:<22} {:<6} {:<12} {:<10} {:>6} {:>7} {:>7} {:>7} {:>7} {:>5} {:>4} {:>5} {:>9}  {}\n",
                       "level", "run", "stage", "kind", "s", "shots/s", "1/Rate", "teeth", "strips", "gates", "saws",
                       "coins", "triangles", "final tooth");
}

// Each run gets a line for the whole level, and the bot's run is followed by one line per stage.
// The broken rules come last, each with the level's name in front.
std::string LevelProver::Rows(const Proof& proof) {
    std::string out;
    for (const RunFigures& run : proof.runs) {
        int saws = 0, gates = 0;
        for (auto& s : run.stages) saws += s.sawHits, gates += s.gatesPassed;
        // 0 means that no frames were built for this run, so the cell stays blank.
        const std::string triangles = run.mostTriangles ? std::to_string(run.mostTriangles) : "";
        out += fmt::format("{:<22} {:<6} {:<12} {:<10} {:>6.1f} {:>7} {:>7} {:>7} {:>7} {:>5} {:>4} {:>5} {:>9}  {}\n",
                           proof.level, run.input, "(level)", run.completed ? "ends" : "NO END", run.seconds, "", "",
                           "", "", gates, saws, run.Coins(), triangles, "");
        if (run.input != "bot") continue;
        for (const StageFigures& s : run.stages) {
            const bool shoots = IsShooting(s.type);
            const std::string teeth = s.teeth ? fmt::format("{}/{}", s.teethCleaned, s.teeth) : "-";
            const std::string strips = s.strips ? fmt::format("{}/{}", s.stripsEaten, s.strips) : "-";
            const std::string final = !s.finalTooth ? "" : s.finalToothBroken ? "broken" : "not broken";
            // A shooting stage shows its shots per second beside the expected rate: 24 shots in 8
            // s print as 3.00. Any other stage shows the bare count, which should be 0, and the
            // zero-second test avoids a division by 0.
            out += fmt::format(
                "{:<22} {:<6} {:<12} {:<10} {:>6.1f} {:>7} {:>7} {:>7} {:>7} {:>5} {:>4} {:>5} {:>9}  {}\n", "", "",
                s.name, ToString(s.type), s.seconds,
                shoots && s.seconds > 0 ? fmt::format("{:.2f}", s.shots / s.seconds) : fmt::format("{}", s.shots),
                shoots && s.seconds > 0 ? fmt::format("{:.2f}", s.expectedShots / s.seconds) : "", teeth, strips,
                s.gatesPassed, s.sawHits, s.coins, s.mostTriangles, final);
        }
    }
    for (const std::string& rule : proof.broken) out += proof.level + ": " + rule + "\n";
    return out;
}

// A file that cannot be opened fails to parse as well, so it ends in the same error as a malformed
// one. The names are returned as listed, without a check that the files exist.
std::vector<std::string> LevelProver::ListedLevels(const std::string& dataDir) {
    const std::string file = dataDir + "/config/levels_storage.json";
    std::ifstream in(file);
    nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    if (list.is_discarded() || !list.contains("_levels") || !list["_levels"].is_array())
        throw Engine::DataError("config/levels_storage.json: expected a \"_levels\" list");
    std::vector<std::string> levels;
    for (auto& entry : list["_levels"]) levels.push_back(entry.get<std::string>());
    return levels;
}

}  // namespace Varnik::App
