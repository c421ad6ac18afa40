#pragma once
#include <string>

#include "game/shooting/ToothBrushTrigger.h"
#include "game/shooting/IShootable.h"
#include "game/shooting/ToothPasteVolumeCollectAnimationData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Sequence.h"

namespace Engine {
class Collider;
class SplineMesh;
}  // namespace Engine

namespace Varnik {

class PropsAgent;

// A toothbrush on a shoot track: bullets fill it with paste; once collected it rides to the next
// stage and later pours its paste into a strip there. The label's text is kept here ("62%");
// `_textMesh` is the label's object, drawn by its TextMesh when it has one.
class ToothBrushProps : public Engine::Component, public IShootable {
public:
    void Fields(Engine::FieldVisitor& v) override;
    void Awake() override;

    float MaxCapacity() const { return _maxCapacity; }
    float CurrentCapacity() const { return _currentCapacity; }
    float CapacityFactor() const;
    bool IsFull() const;
    float PresenterFactor() const { return _presenterFactor; }
    const std::string& LabelText() const { return _labelText; }
    // The field if set, else the agent on the brush's own object.
    PropsAgent* Agent();

    void AddCapacity(float capacity);
    void Collect(const ToothPasteVolumeCollectAnimationData& data);
    // Empties the look only: the label and the capacity stay as they were.
    void WithdrawAll(float duration);

    // "{0}%" of a fill factor, halves to the even neighbour.
    static std::string FormatPercent(float factor);

    float _maxCapacity = 10.0f;
    float _startCapacity = 0.0f;
    Engine::Ref<Engine::Transform> _textMesh;
    Engine::Ref<Engine::SplineMesh> _splineMesh;
    Engine::Ref<Engine::Collider> _shootCollider;
    Engine::Ref<ToothBrushTrigger> _trigger;
    Engine::Ref<Engine::Transform> _model;
    Engine::Ref<PropsAgent> _agent;

private:
    void InitPresenter();
    void UpdatePresenter();
    void ShowFactor(float factor);

    float _presenterFactor = 0.0f;
    float _currentCapacity = 0.0f;
    std::string _labelText;
};

}  // namespace Varnik
