#pragma once
#include <functional>

#include "framework/input/IInputService.h"
#include "platform/core/Math.h"
#include "platform/rx/Disposable.h"

namespace Varnik {

class CameraService;
class CharacterContainerService;
class LevelStage;
class LevelStageConfig;
class TrackAgent;

// Runs the tube along its track and steers it from the player's drags.
class CharacterControllerService {
public:
    CharacterControllerService(CharacterContainerService& characterContainer, Oskel::IInputService& input,
                               CameraService& camera);
    CharacterControllerService(const CharacterControllerService&) = delete;
    CharacterControllerService& operator=(const CharacterControllerService&) = delete;
    ~CharacterControllerService();

    // Calls `callback` for every touch that starts outside the UI, until the result is disposed.
    Engine::Rx::DisposablePtr CheckForGameInput(std::function<void()> callback);

    // Puts the tube's coordinate at the start of the stage's track and the camera on its pose
    // there (at once, or gliding over `duration`). The tube's object is placed by a stage pose.
    void Setup(LevelStage& stage, const LevelStageConfig& config);
    void TransitionSetup(LevelStage& stage, const LevelStageConfig& config, float duration);

    // Running and steering; StartMove doesn't end an earlier run.
    void StartMove();
    // Ends the run where it stands; a recovery in progress is killed, not completed.
    void StopMove();
    // Knocks the tube back along the track and lets its speed climb again from zero.
    void RejectMove();

    // The share of the stage speed in force: 1 normally, rising from 0 after a knock-back.
    float SpeedFactor() const { return _speedFactor; }
    Engine::Vector2 OriginSpeed() const;
    Engine::Vector2 Speed() const;
    TrackAgent& Agent() const;

private:
    void SetupStage(LevelStage& stage, const LevelStageConfig& config);
    void Steer(const Oskel::IDeviceInputData& inputData);
    void FrameStep();

    CharacterContainerService& _characterContainer;
    Oskel::IInputService& _input;
    CameraService& _camera;
    float _speedFactor = 1.0f;
    const LevelStageConfig* _config = nullptr;
    Engine::Rx::CompositeDisposable _disposable;
};

}  // namespace Varnik
