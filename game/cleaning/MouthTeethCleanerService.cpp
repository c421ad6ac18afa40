/*
 * Turns the tube's contact with a tooth into cleaning and, at the step that clears it, into money.
 * InitCleanState fixes the power, and each stay call scales it by how near the tube is to the
 * tooth's centre. Until InitCleanState has run the power is 0, and so is the clean value.
 */
#include "game/cleaning/MouthTeethCleanerService.h"

#include "game/hud/MoneyPayout.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "game/cleaning/MouthTeethCleanerServiceConfig.h"
#include "game/cleaning/MouthToothProps.h"
#include "game/progress/Wallet.h"
#include "game/toothpaste/ToothPasteCapacity.h"
#include "game/track/Character.h"
#include "game/track/CharacterCollider.h"
#include "game/track/CharacterContainerService.h"
#include "game/hud/GameStatsLabelsUI.h"
#include "platform/async/Async.h"

namespace Varnik {

void MouthTeethCleanerService::Initialize() {
    RegisterStay([this](MouthToothPropsTrigger& trigger) { OnStayHandler(trigger); });
}

void MouthTeethCleanerService::InitCleanState() {
    _cleanPower = _capacity.Value().Value() * _config.CleanPowerFactor();
}

void MouthTeethCleanerService::OnStayHandler(MouthToothPropsTrigger& trigger) {
    MouthToothProps* tooth = trigger.Component();
    // A clear tooth is neither cleaned nor paid again.
    if (!tooth || tooth->Data().IsClear()) return;
    Engine::Vector3 a = tooth->Center();
    Engine::Vector3 b = _characterContainer.Character()->Collider()->GetTransform().Position();
    a.y = 0.0f;
    b.y = 0.0f;
    // Only the horizontal offset counts, relative to the tooth's width; no time factor, so a
    // longer stay cleans more.
    const float d = glm::distance(a, b) / tooth->Radius();
    // Full power at the centre, none from one full width away: with power 10, an offset of 0.5 and
    // a width of 2, d is 0.25 and the value 7.5.
    const float cleanValue = CleanPower() * (1.0f - std::clamp(d, 0.0f, 1.0f));
    tooth->Clean(cleanValue);
    // The tooth was not clear on entry, so this holds only on the step that clears it.
    if (tooth->Data().IsClear()) Engine::Async::Forget(GiveMoney(tooth->Reward(), tooth->Center()));
}

Engine::Async::Task<> MouthTeethCleanerService::GiveMoney(int value, Engine::Vector3 worldPosition) {
    return PayWhenLabelLands(_gameStatsUI, _wallet, value, worldPosition, EarningSource::CleanedTooth);
}

}  // namespace Varnik
