#pragma once
#include "platform/scene/DataCheck.h"
#include <string>

#include "game/teeth/MouthToothData.h"
#include "game/shooting/IShootable.h"
#include "game/track/BaseCharacterTrigger.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace Engine {
class Collider;
class SkinnedMeshRenderer;
}  // namespace Engine

namespace Varnik {

class MouthToothCaries;
class PropsAgent;
class ToothProps;
class FinalToothProps;

class ToothPropsTrigger : public BaseCharacterTrigger<ToothProps> {
public:
};
class FinalToothPropsTrigger : public BaseCharacterTrigger<FinalToothProps> {
public:
};

// A dirty tooth on a shoot track: bullets clean it (caries first, then dirt), a hit may set it
// moving, and once clear it rises, shrinks away and is paid for.
class BaseToothProps : public Engine::Component, public IShootable, public Engine::IDataCheck {
public:
    std::string MissingPiece() override {
        return _caries ? "" : "a tooth needs its caries (_caries: an object with MouthToothCaries)";
    }
    BaseToothProps();
    void Fields(Engine::FieldVisitor& v) override;
    void Awake() override;

    const MouthToothData& Data() const { return _data; }
    int Reward() const { return _reward; }
    // The field if set, else the agent on the tooth's own object.
    PropsAgent* Agent();

    void Clean(float cleanValue);
    virtual void Disappear();
    virtual void Freeze();

    MouthToothData _data;
    int _reward = 0;
    Engine::Ref<Engine::SkinnedMeshRenderer> _toothRenderer;
    Engine::Ref<MouthToothCaries> _caries;
    Engine::Ref<Engine::Collider> _shootCollider;
    Engine::Ref<PropsAgent> _agent;

protected:
    virtual void InitPresenter();
    virtual void UpdatePresenter();

private:
    void ShowDirt();

    int _dirtinessId;
};

class ToothProps : public BaseToothProps {
public:
    void Fields(Engine::FieldVisitor& v) override;
    // Only the character trigger goes: the tooth keeps moving and can still be shot.
    void Freeze() override;

    Engine::Ref<ToothPropsTrigger> _trigger;
};

// The last tooth of a level, showing its health; reaching it dirty ends the level.
class FinalToothProps : public BaseToothProps {
public:
    void Fields(Engine::FieldVisitor& v) override;
    void Disappear() override;
    void Freeze() override;

    // Dirt plus caries left, rounded up.
    int CalculateHealth() const;
    // The shown health; `_textMesh` is the label's object, drawn by its TextMesh when it has one.
    const std::string& LabelText() const { return _labelText; }

    Engine::Ref<FinalToothPropsTrigger> _trigger;
    Engine::Ref<Engine::Transform> _textMesh;

protected:
    void InitPresenter() override;
    void UpdatePresenter() override;

private:
    void WriteLabel();

    std::string _labelText;
};

}  // namespace Varnik
