/*
 * Pairs particle systems with emission ranges and sets their rates from the tube's fill when the
 * stream starts. Play and Stop act on the main system, while the rates go to the paired ones.
 */
#include "game/toothpaste/ToothPasteFlowVFX.h"

#include "platform/scene/Fields.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace Varnik {

void ToothPasteFlowVFX::Fields(Engine::FieldVisitor& v) { ENGINE_FIELDS(v, _main, _dataVFX, _dataMinMaxEmission); }

void ToothPasteFlowVFX::Awake() {
    if (_dataVFX.empty()) return;  // set up in code
    _data.clear();
    for (size_t i = 0; i < _dataVFX.size(); ++i) {
        // A system with a missing or incomplete range keeps 0..0, so its rate is 0 at any fill.
        glm::ivec2 range{0, 0};
        if (i < _dataMinMaxEmission.size() && _dataMinMaxEmission[i].size() >= 2)
            range = {_dataMinMaxEmission[i][0], _dataMinMaxEmission[i][1]};
        _data.push_back({_dataVFX[i], range});
    }
}

ToothPasteFlowVFX& ToothPasteFlowVFX::Play(float factor) {
    factor = std::clamp(factor, 0.0f, 1.0f);
    for (auto& entry : _data) {
        auto min = static_cast<float>(entry.MinMaxEmission.x), max = static_cast<float>(entry.MinMaxEmission.y);
        // A range of 10..50 at a factor of 0.25 gives a rate of 20.
        if (auto* vfx = entry.VFX.Get()) vfx->SetEmissionRate(min + (max - min) * factor);
    }
    if (auto* main = _main.Get()) main->Play(true);
    return *this;
}

void ToothPasteFlowVFX::Stop() {
    if (auto* main = _main.Get()) main->Stop(true);
}

}  // namespace Varnik
