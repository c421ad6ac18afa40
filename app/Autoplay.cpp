#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/flow/GameStateMachine.h"
#include "game/flow/ILevelProvider.h"
#include "game/flow/Level.h"
#include "game/stages/LevelStageConfig.h"
#include "game/props/GateProps.h"
#include "game/props/SawProps.h"
#include "game/toothpaste/ToothPasteProps.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/CharacterControllerService.h"
#include "game/track/LevelTrack.h"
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
    switch (_session.Resolve<GameStateMachine>().CurrentState()) {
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

// The first of a few places in the 3D view that no UI element covers.
Engine::Vector2 Autoplay::OpenField() {
    auto& events = _session.GetRuntime().Events();
    const auto& screen = _session.GetRuntime().GetScreen();
    for (float y : {0.55f, 0.45f, 0.65f, 0.35f, 0.75f}) {
        Engine::Vector2 p(screen.Width() * 0.5f, screen.Height() * y);
        if (!events.IsPointerOverGameObject(p)) return p;
    }
    return {screen.Width() * 0.5f, screen.Height() * 0.5f};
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
    TapAt(OpenField(), 10);
}

void Autoplay::InGame() {
    auto& controller = _session.Resolve<CharacterControllerService>();
    Character* character = _session.Resolve<CharacterContainerService>().Character();
    TrackAgent* agent = character ? character->Agent() : nullptr;
    if (!agent || !agent->Track()) return;
    const float screenWidth = static_cast<float>(_session.GetRuntime().GetScreen().Width());
    if (!_fingerDown) {
        _fingerX = screenWidth * 0.5f;
        _input.Press({_fingerX, 300});
        _fingerDown = true;
        return;
    }

    // The nearest thing worth reaching ahead: a paste strip, or the better gate of the next pair in
    // sight; the centre line when there is none. A saw close ahead on that line is passed on its
    // far side.
    Engine::Vector3 here = character->GetTransform().Position();
    Engine::Vector3 forward = agent->CurrentSample().forward;
    Engine::Vector3 right = agent->CurrentSample().right;
    auto ahead = [&](Engine::Component& c) { return glm::dot(c.GetTransform().Position() - here, forward); };
    auto side = [&](Engine::Component& c) { return glm::dot(c.GetTransform().Position() - here, right); };
    const float sight = 25;
    float targetOffset = 0;
    float best = 1e9f;
    int bestGate = std::numeric_limits<int>::min();
    // Looking over the whole scene is costly next to a frame of play: do it a few times a second.
    if (--_rescan <= 0) {
        _rescan = 30;
        _strips.clear();
        _gates.clear();
        _saws.clear();
        if (Level* level = _session.Resolve<ILevelProvider>().Current()) {
            for (auto* strip : level->GetGameObject().GetComponentsInChildren<ToothPasteProps>()) _strips.emplace_back(strip);
            for (auto* gate : level->GetGameObject().GetComponentsInChildren<GateProps>()) _gates.emplace_back(gate);
            for (auto* saw : level->GetGameObject().GetComponentsInChildren<SawProps>()) _saws.emplace_back(saw);
        }
    }
    for (auto& ref : _strips) {
        ToothPasteProps* strip = ref.Get();
        if (!strip || !strip->GetGameObject().ActiveInHierarchy()) continue;
        float d = ahead(*strip) + 4;  // worth steering for until its far end
        if (d > 0 && d < best) {
            best = d;
            targetOffset = side(*strip);
        }
    }
    for (auto& ref : _gates) {
        GateProps* gate = ref.Get();
        if (!gate || !gate->GetGameObject().ActiveInHierarchy()) continue;
        float d = ahead(*gate);
        if (!gate->IsActive() || d <= 0 || d > sight || d > best + 1) continue;
        if (d < best - 1 || gate->Value() > bestGate) {
            best = d;
            bestGate = gate->Value();
            targetOffset = side(*gate);
        }
    }
    for (auto& ref : _saws) {
        SawProps* saw = ref.Get();
        if (!saw || !saw->GetGameObject().ActiveInHierarchy()) continue;
        float d = ahead(*saw);
        if (d <= 0 || d > 12) continue;
        float sawSide = side(*saw);
        if (std::abs(sawSide - targetOffset) < 1.6f) targetOffset = sawSide > 0 ? sawSide - 2.0f : sawSide + 2.0f;
    }
    const float width = std::max(agent->Track()->Width(), 0.01f);
    const float gain = std::max(std::abs(controller.OriginSpeed().x), 0.01f);
    float want = std::clamp(agent->Horizontal() + targetOffset / width, -1.0f, 1.0f) - agent->Horizontal();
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
