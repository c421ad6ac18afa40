#pragma once
#include "platform/scene/Fields.h"

namespace Varnik {

// The dirt of one tooth and the caries under it. Cleaning takes the caries first, then the dirt;
// nothing ever puts either back. Until Init the record answers from its designer maxima, so a
// tooth can be asked whether it is dirty before the level has set it up.
class MouthToothData : public Engine::Serializable {
public:
    void Fields(Engine::FieldVisitor& v) override;

    float StartDirtinessEffect() const { return _startDirtinessEffect; }
    int MaxDirtiness() const { return _maxDirtiness; }
    float CurrentDirtiness() const { return _currentDirtiness; }
    float CurrentCariesness() const { return _currentCariesness; }

    bool IsDirty() const { return _isInit ? _currentDirtiness > 0.0f : _maxDirtiness > 0; }
    bool IsClear() const { return !IsDirty(); }
    bool HasCaries() const { return _isInit ? _currentCariesness > 0.0f : _maxDirtiness > 0 && _maxCariesness > 0; }
    int MaxCariesness() const { return HasCaries() ? _maxCariesness : 0; }

    float DirtinessFactor() const;
    // 0 when clean, StartDirtinessEffect at full dirt.
    float DirtinessEffect() const { return _startDirtinessEffect * DirtinessFactor(); }
    float CariesnessFactor() const;
    // A tooth with caries shows its holes fully; without, they fade with the dirt.
    float CarriesHoleFactor() const { return HasCaries() ? 1.0f : DirtinessFactor(); }

    // Idempotent: a second call keeps what cleaning has reached.
    void Init();
    // Takes `cleanPower` off the caries; what the caries could not absorb goes into the dirt.
    void Clean(float cleanPower);
    // The designer values only; the current amounts and the set-up state stay.
    void CopyFrom(const MouthToothData& data);

    int _maxDirtiness = 0;
    float _startDirtinessEffect = 0.0f;
    int _maxCariesness = 0;

private:
    float _currentDirtiness = 0.0f;
    float _currentCariesness = 0.0f;
    bool _isInit = false;
};

}  // namespace Varnik
