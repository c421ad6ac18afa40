/*
 * Drives the tube along a stage's track from touches and the frame clock. Setup or TransitionSetup
 * must run before StartMove, since they place the agent and store the config that the speeds come
 * from. While moving, touches steer sideways, and each frame advances the tube and then aims the
 * camera. The subscriptions and the recovery tween of RejectMove share _disposable, and
 * _speedFactor scales both speeds.
 */
#include "game/track/CharacterControllerService.h"

#include <algorithm>

#include "framework/tweens/TweenExtensions.h"
#include "game/level/LevelStage.h"
#include "game/level/LevelStageConfig.h"
#include "game/track/CameraService.h"
#include "game/track/Character.h"
#include "game/track/CharacterContainerService.h"
#include "game/track/TrackAgent.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Screen.h"

namespace Varnik {

CharacterControllerService::CharacterControllerService(CharacterContainerService& characterContainer,
                                                       Oskel::IInputService& input, CameraService& camera)
    : _characterContainer(characterContainer), _input(input), _camera(camera) {}

CharacterControllerService::~CharacterControllerService() { _disposable.Dispose(); }

// Touches that begin over the UI are filtered out, so pressing a button does not count as game
// input. The callback runs on each remaining touch until the caller disposes the result.
Engine::Rx::DisposablePtr CharacterControllerService::CheckForGameInput(std::function<void()> callback) {
    return _input.TouchStarted()
        .Where([](const Oskel::IDeviceInputData* data) { return !data->PointerOverUI(); })
        .Subscribe([callback = std::move(callback)](const Oskel::IDeviceInputData*) { callback(); });
}

Engine::Vector2 CharacterControllerService::OriginSpeed() const { return _config->CharacterSpeed(); }

Engine::Vector2 CharacterControllerService::Speed() const {
    // The factor scales both axes: at 0.5 the tube steers and advances at half speed.
    return OriginSpeed() * std::clamp(_speedFactor, 0.0f, 1.0f);
}

TrackAgent& CharacterControllerService::Agent() const { return *_characterContainer.Character()->Agent(); }

void CharacterControllerService::SetupStage(LevelStage& stage, const LevelStageConfig& config) {
    auto& agent = Agent();
    // The track is set before the reset, so that the reset and the sample read afterwards belong
    // to the new stage.
    agent.SetTrack(*stage.Track());
    agent.ResetPosition();
    _camera.Setup(config.CameraOffset(), config.CameraAngle());
}

void CharacterControllerService::Setup(LevelStage& stage, const LevelStageConfig& config) {
    SetupStage(stage, config);
    _camera.TargetOn(Agent().CurrentSample());
    // Only the address is kept, so the config must outlive its use here.
    _config = &config;
}

void CharacterControllerService::TransitionSetup(LevelStage& stage, const LevelStageConfig& config, float duration) {
    SetupStage(stage, config);
    // The agent is already at the new start, so only the camera takes the duration to get there.
    _camera.TargetOn(Agent().CurrentSample(), duration);
    _config = &config;
}

void CharacterControllerService::StartMove() {
    // Restores full speed in case an earlier recovery was cut short.
    _speedFactor = 1.0f;
    // Each call adds its own pair of subscriptions, so a StopMove belongs between two starts.
    _disposable.Add(_input.Touched().Subscribe([this](const Oskel::IDeviceInputData* data) { Steer(*data); }));
    _disposable.Add(Engine::Time::Loop().EveryUpdate().Subscribe([this](long) { FrameStep(); }));
}

// Clear ends what is held but leaves the composite usable for the next StartMove; the destructor
// disposes it for good.
void CharacterControllerService::StopMove() { _disposable.Clear(); }

void CharacterControllerService::Steer(const Oskel::IDeviceInputData& inputData) {
    // A stopped clock (the pause) steers nothing.
    if (Engine::Time::timeScale() <= 0.0f) return;
    // The delta is this frame's finger travel, so steering needs no frame time.
    float screenWidth = static_cast<float>(Engine::UI::Screen::Main().Width());
    // Dividing by the width makes steering independent of resolution: a drag of 108 pixels on a
    // 1080 pixel screen is 0.1, which at a sideways speed of 5 moves the tube by 0.5.
    Agent().MoveHorizontal(inputData.Delta().x / screenWidth * Speed().x);
}

void CharacterControllerService::FrameStep() {
    auto& agent = Agent();
    // Scaled by frame time, so the pace does not depend on the frame rate: a speed of 4 over 0.02
    // seconds advances 0.08. The position is updated next, before the camera reads the sample.
    agent.MoveVertical(Speed().y * Engine::Time::deltaTime());
    agent.UpdatePosition();
    // The camera follows the track's centre line, not the tube's side.
    _camera.TargetOn(agent.CurrentSample());
}

void CharacterControllerService::RejectMove() {
    Agent().RejectVertical(_config->RejectDistance());
    // After the knock back, the factor climbs from 0 to 1 over the recovery time; when it reaches
    // 0.25, a forward speed of 4 counts as 1.
    auto tween = Engine::Tweens::DOVirtualFloat(0.0f, 1.0f, _config->RecoverySpeedDuration(),
                                                [this](float value) { _speedFactor = value; });
    Oskel::TweenExtensions::AddTo(tween, _disposable, false);
}

}  // namespace Varnik
