#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace Varnik {

// The paste stream of clean stages; its rates are set from the fill when it starts.
class ToothPasteFlowVFX : public Engine::Component {
public:
    struct ParticleData {
        Engine::Ref<Engine::ParticleSystem> VFX;
        glm::ivec2 MinMaxEmission{0, 0};  // x: rate at an empty tube, y: at a full one
    };
    void Fields(Engine::FieldVisitor& v) override;
    void Awake() override;

    ToothPasteFlowVFX& Play(float factor);
    void Stop();

    Engine::Ref<Engine::ParticleSystem> _main;
    std::vector<ParticleData> _data;

private:
    // Data files list the systems and their [min, max] rates side by side; Awake pairs them up.
    std::vector<Engine::Ref<Engine::ParticleSystem>> _dataVFX;
    std::vector<std::vector<int>> _dataMinMaxEmission;
};

}  // namespace Varnik
