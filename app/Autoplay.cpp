#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/flow/GameStateMachine.h"
#include "game/level/ILevelProvider.h"
#include "game/level/Level.h"
#include "game/level/LevelStageConfig.h"
#include "game/cleaning/MouthToothProps.h"
#include "game/props/GateProps.h"
#include "game/props/SawProps.h"
#include "game/shooting/ToothBrushProps.h"
#include "game/shooting/ToothProps.h"
#include "game/level/LevelStage.h"
#include "game/stages/LevelStagesTransitionService.h"
#include "game/toothpaste/ToothPasteProps.h"
#include "game/track/PropsAgent.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/CharacterControllerService.h"
#include "game/level/LevelTrack.h"
#include "game/track/TrackAgent.h"
#include "game/ui/WinscreenUI.h"
#include "game/upgrades/UpgradeButtonUI.h"
#include "game/upgrades/UpgradeScreenUI.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIEffect.h"

namespace Varnik::App {

using State = GameStateMachine::State;

namespace {
Engine::Vector2 CentreOf(Engine::Component& ui) {
    // Where the player would see it: the layout as it is drawn.
    if (auto* canvas = Engine::UI::Canvas::RootOf(ui.GetGameObject())) canvas->UpdateLayout();
    return Engine::UI::Canvas::WorldRectOf(*ui.GetGameObject().GetRectTransform()).Center();
}
bool Showing(Engine::Component* ui) { return ui && ui->GetGameObject().ActiveInHierarchy(); }
}  // namespace

void Autoplay::Frame() {
    if (_cooldown > 0) {
        --_cooldown;
        return;
    }
    switch (_session.FlowState()) {
    case State::MainMenu: InMainMenu(); break;
    case State::Game: InGame(); break;
    case State::Result: InResult(); break;
    default: break;
    }
}

void Autoplay::TapAt(Engine::Vector2 position, int cooldownFrames) {
    _input.Tap(position);
    _cooldown = cooldownFrames;
}

void Autoplay::ReleaseFinger() {
    if (_fingerDown) _input.Release();
    _fingerDown = false;
}

void Autoplay::InMainMenu() {
    ReleaseFinger();
    // Buy what the wallet covers (the marker is off on affordable buttons), one tap at a time; the
    // purchase lands a moment after the tap.
    auto& screen = _session.Resolve<UpgradeScreenUI>();
    for (const auto& ref : screen.Buttons()) {
        UpgradeButtonUI* button = ref.Get();
        if (!Showing(button) || !button->_button || !button->_button->IsInteractable()) continue;
        if (button->_backgroundEffect && button->_backgroundEffect->Enabled()) continue;
        TapAt(CentreOf(*button->_button), 30);
        return;
    }
    TapAt(_session.OpenField(), 10);
}

namespace {
// Distance along `spline` from its start to `percent`.
float AlongAt(Engine::Spline& spline, double percent) {
    return static_cast<float>(spline.CalculateLength(0.0, percent));
}
}  // namespace

void Autoplay::Index(LevelStage& stage, LevelTrack& track) {
    _marks.clear();
    _followed.clear();
    _passed = 0;
    Engine::Spline& spline = *track.Spline();
    Engine::GameObject& root = stage.GetGameObject();
    auto add = [&](Kind kind, Engine::Component& c) {
        if (c.GetComponentInParent<LevelStage>() != &stage) return;
        Mark mark{kind, Engine::Ref<Engine::Component>(&c), {}};
        Engine::Vector3 position = c.GetTransform().Position();
        Engine::SplineSample s = spline.Project(position);
        mark.along = AlongAt(spline, s.percent);
        mark.lateral = glm::dot(position - s.position, s.right);
        PropsAgent* agent = c.GetGameObject().GetComponent<PropsAgent>();
        if (agent && agent->_moveType != PropsAgent::MoveType::None) {
            mark.agent.Reset(agent);
            _followed.push_back(mark);
        } else {
            _marks.push_back(mark);
        }
    };
    for (auto* c : root.GetComponentsInChildren<ToothPasteProps>()) add(Kind::Strip, *c);
    for (auto* c : root.GetComponentsInChildren<GateProps>()) add(Kind::Gate, *c);
    for (auto* c : root.GetComponentsInChildren<SawProps>()) add(Kind::Saw, *c);
    for (auto* c : root.GetComponentsInChildren<BaseToothProps>()) add(Kind::Tooth, *c);
    for (auto* c : root.GetComponentsInChildren<ToothBrushProps>()) add(Kind::Brush, *c);
    for (auto* c : root.GetComponentsInChildren<MouthToothProps>()) add(Kind::MouthTooth, *c);
    std::stable_sort(_marks.begin(), _marks.end(), [](const Mark& a, const Mark& b) { return a.along < b.along; });
}

// Whether the thing still gives something for steering toward it.
bool Autoplay::Wanted(const Mark& mark) const {
    Engine::Component* c = mark.component.Get();
    if (!c || !c->GetGameObject().ActiveInHierarchy()) return false;
    switch (mark.kind) {
    case Kind::Gate: return static_cast<GateProps*>(c)->IsActive();
    case Kind::Tooth: return !static_cast<BaseToothProps*>(c)->Data().IsClear();
    case Kind::Brush: return !static_cast<ToothBrushProps*>(c)->IsFull();
    case Kind::MouthTooth: return !static_cast<MouthToothProps*>(c)->Data().IsClear();
    default: return true;
    }
}

void Autoplay::InGame() {
    auto& controller = _session.Resolve<CharacterControllerService>();
    Character* character = _session.Resolve<CharacterContainerService>().Character();
    TrackAgent* agent = character ? character->Agent() : nullptr;
    LevelStage* stage = _session.Resolve<LevelStagesTransitionService>().CurrentStage();
    // Between stages the tube is already on the next track while the stage left is still current.
    if (!agent || !stage || !agent->Track() || agent->Track() != stage->Track() || !agent->Track()->Spline()) return;
    const float screenWidth = static_cast<float>(_session.GetRuntime().GetScreen().Width());
    if (!_fingerDown) {
        _fingerX = screenWidth * 0.5f;
        _input.Press({_fingerX, 300});
        _fingerDown = true;
        return;
    }

    LevelTrack& track = *agent->Track();
    Engine::Spline& spline = *track.Spline();
    if (_indexed.Get() != stage) {
        _indexed.Reset(stage);
        Index(*stage, track);
    }
    const float width = std::max(track.Width(), 0.01f);
    const float here = AlongAt(spline, agent->Percent());
    const float mine = agent->Horizontal() * width;

    // Only what is near: the marks the tube has passed are skipped for good, and the walk stops
    // past the farthest distance anything below looks at, so a frame costs the same however
    // long the stage is.
    const float sight = 25;
    while (_passed < _marks.size() && _marks[_passed].along < here - 5) ++_passed;
    for (Mark& mark : _followed)
        if (PropsAgent* moving = mark.agent.Get()) {
            mark.along = AlongAt(spline, moving->Percent());
            mark.lateral = moving->HorizontalOffset();
        }
    auto near = [&](auto&& visit) {
        for (size_t i = _passed; i < _marks.size() && _marks[i].along < here + sight + 5; ++i) visit(_marks[i]);
        for (const Mark& mark : _followed) visit(mark);
    };

    // The nearest thing worth reaching ahead, by the stage's business; the centre line when there
    // is none. A saw close ahead on that line is passed on its far side.
    const bool shooting = IsShooting(stage->Type());
    float targetOffset = 0;
    float best = 1e9f;
    int bestGate = std::numeric_limits<int>::min();
    near([&](const Mark& mark) {
        if (mark.kind == Kind::Saw || !Wanted(mark)) return;
        float d = mark.along - here;
        switch (mark.kind) {
        case Kind::Strip:
            d += 4;  // worth steering for until its far end
            break;
        case Kind::MouthTooth:
            d += 0.6f;  // the tube cleans while it is over the tooth
            break;
        case Kind::Gate: {
            if (d <= 0 || d > sight || d > best + 1) return;
            int value = static_cast<GateProps*>(mark.component.Get())->Value();
            if (d < best - 1 || value > bestGate) {
                best = d;
                bestGate = value;
                targetOffset = mark.lateral;
            }
            return;
        }
        case Kind::Tooth:
        case Kind::Brush:
            // Aimed at only when no gate is in sight: shots fly straight ahead.
            if (!shooting || d > sight) return;
            d += sight;
            break;
        default: break;
        }
        if (d > 0 && d < best) {
            best = d;
            targetOffset = mark.lateral;
        }
    });
    // Saws close ahead: the nearest lateral spot to the target that clears every one of them.
    // Only the nearest row counts: a slalom is taken one saw at a time.
    std::vector<float>& saws = _saws;
    saws.clear();
    float nearest = 1e9f;
    near([&](const Mark& mark) {
        float d = mark.along - here;
        if (mark.kind == Kind::Saw && Wanted(mark) && d > -1 && d < 7) nearest = std::min(nearest, d);
    });
    near([&](const Mark& mark) {
        float d = mark.along - here;
        if (mark.kind == Kind::Saw && Wanted(mark) && d > -1 && d < nearest + 1) saws.push_back(mark.lateral);
    });
    auto clear = [&](float offset) {
        for (float saw : saws)
            if (std::abs(offset - saw) < 1.5f) return false;
        return true;
    };
    if (!clear(targetOffset)) {
        // The spot nearest the target, on the side of the saws the tube is on already: crossing
        // in front of a blade is how it gets hit.
        auto crosses = [&](float spot) {
            for (float saw : saws)
                if ((spot - saw) * (mine - saw) < 0) return true;
            return false;
        };
        float bestSpot = targetOffset, bestCost = 1e9f;
        for (float spot = -width; spot <= width + 1e-3f; spot += 0.1f) {
            float cost = std::abs(spot - targetOffset) + (crosses(spot) ? 10.0f : 0.0f);
            if (clear(spot) && cost < bestCost) bestCost = cost, bestSpot = spot;
        }
        targetOffset = bestSpot;
    }
    const float gain = std::max(std::abs(controller.OriginSpeed().x), 0.01f);
    float want = std::clamp(targetOffset / width, -1.0f, 1.0f) - mine / width;
    float pixels = std::clamp(want / gain * screenWidth, -25.0f, 25.0f);
    if (std::abs(pixels) < 0.5f) {
        _input.Wait();
        return;
    }
    _fingerX += pixels;
    _input.Drag({_fingerX, 300});
}

void Autoplay::InResult() {
    ReleaseFinger();
    auto& winscreen = _session.Resolve<WinscreenUI>();
    if (!Showing(&winscreen) || !winscreen._button || !winscreen._button->IsInteractable()) return;
    TapAt(CentreOf(*winscreen._button), 30);
}

}  // namespace Varnik::App
