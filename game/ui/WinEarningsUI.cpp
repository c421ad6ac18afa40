/*
 * Builds the earnings lines anew each time the component is enabled, then animates them by
 * rewriting their texts. Build copies the wallet's tally into _rows and makes one line object and
 * one value text for each, so _rows, _values and _lines share an index. Update turns the single
 * _clock into an amount per slot, and the total takes the slot after the last row.
 */
#include "game/ui/WinEarningsUI.h"

#include <algorithm>
#include <cmath>

#include "game/progress/LevelResultService.h"
#include "game/progress/Wallet.h"
#include "platform/core/Math.h"
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/time/FrameLoop.h"

namespace Varnik {

void WinEarningsUI::Fields(Engine::FieldVisitor& v) {
    ENGINE_FIELDS(v, _list, _totalText, _rowHeight, _fontSize, _titleColor, _valueColor, _startDelay, _countSeconds);
}

void WinEarningsUI::Inject(const Engine::DI::Container& container) {
    _wallet = container.TryResolve<Wallet>();
    _levelResult = container.TryResolve<LevelResultService>();
}

// Calling Update straight after Build fills in the value texts at once instead of leaving them
// empty until the next frame.
void WinEarningsUI::OnEnable() {
    Build();
    Update();
}

void WinEarningsUI::Build() {
    // Lines from an earlier showing go first, or the new ones would be laid over them.
    for (auto& line : _lines) Engine::Destroy(line);
    _lines.clear();
    _values.clear();
    _rows.clear();
    _clock = 0.0f;
    if (_wallet) {
        const RunEarnings& run = _wallet->EarnedThisRun();
        const RunEarnings::Line& cleaned = run.Of(EarningSource::CleanedTooth);
        const RunEarnings::Line& shot = run.Of(EarningSource::ShotTooth);
        const RunEarnings::Line& final = run.Of(EarningSource::FinalTooth);
        if (cleaned.count) _rows.push_back({"TEETH CLEANED", cleaned.count, cleaned.coins});
        if (shot.count) _rows.push_back({"TEETH SHOT", shot.count, shot.coins});
        // The count is passed as 0 so that no "x1" appears beside the single final tooth.
        if (final.count) _rows.push_back({"FINAL TOOTH", 0, final.coins});
    }
    _total = _levelResult ? _levelResult->LevelReward() : 0;
    // The level's reward enters only the total and has no row of its own. The addition saturates,
    // so a huge sum doesn't wrap round to a negative one.
    for (const Row& row : _rows) _total = Engine::Math::SaturatingAdd(_total, row.coins);

    Engine::GameObject* parent = _list ? &_list->GetGameObject() : &GetGameObject();
    // Three columns: what paid, how many, how much.
    auto text = [this](Engine::GameObject& line, const char* name, float from, float to,
                       Engine::UI::TextAnchor alignment, Engine::UI::Color color) {
        Engine::GameObject* o = Engine::GameObject::CreateUI(name, &line);
        auto* rect = o->GetRectTransform();
        // The anchors alone make the column: with a zero sizeDelta the text spans exactly this
        // share of the line's width.
        rect->anchorMin = {from, 0};
        rect->anchorMax = {to, 1};
        rect->sizeDelta = {0, 0};
        auto* t = o->AddComponent<Engine::UI::Text>();
        t->fontSize = _fontSize;
        t->bold = true;
        t->alignment = alignment;
        t->color = color;
        t->raycastTarget = false;
        return t;
    };
    for (size_t i = 0; i < _rows.size(); ++i) {
        Engine::GameObject* line = Engine::GameObject::CreateUI("Line", parent);
        auto* rect = line->GetRectTransform();
        // Stretched across the list and hung from its top edge: at the default height of 58, row 2
        // sits at -116.
        rect->anchorMin = {0, 1};
        rect->anchorMax = {1, 1};
        rect->pivot = {0.5f, 1};
        rect->anchoredPosition = {0, -_rowHeight * float(i)};
        rect->sizeDelta = {0, _rowHeight};
        const Row& row = _rows[i];
        text(*line, "Title", 0.0f, 0.6f, Engine::UI::TextAnchor::MiddleLeft, _titleColor)->text = row.title;
        if (row.count)
            text(*line, "Count", 0.6f, 0.75f, Engine::UI::TextAnchor::MiddleCenter, _titleColor)->text =
                "x" + std::to_string(row.count);
        auto* value = text(*line, "Value", 0.75f, 1.0f, Engine::UI::TextAnchor::MiddleRight, _valueColor);
        _values.emplace_back(value);
        _lines.emplace_back(line);
    }
}

void WinEarningsUI::Update() {
    _clock += Engine::Time::unscaledDeltaTime();
    // Line after line, then the total: each counts from zero to its amount.
    auto counted = [this](size_t slot, int amount) {
        // With three rows there are four slots of 0.8 / 4 = 0.2 s: row 1 starts at 0.35 s, and the
        // total runs from 0.75 s to 0.95 s, which is EndOfCount.
        const float start = _startDelay + Slot() * float(slot);
        // A _countSeconds of 0 would divide by zero here, so the full amounts are shown at once,
        // without the start delay.
        const float t = Slot() > 0 ? std::clamp((_clock - start) / Slot(), 0.0f, 1.0f) : 1.0f;
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);
        // Fast at first, then slowing: halfway through its slot 200 coins read 150. The finished
        // amount is returned as the int it is, since a float can't hold every large int exactly.
        return t >= 1.0f ? amount : int(std::floor(float(amount) * eased));
    };
    for (size_t i = 0; i < _rows.size() && i < _values.size(); ++i)
        if (_values[i]) _values[i]->text = Plus(counted(i, _rows[i].coins));
    if (_totalText) _totalText->text = "TOTAL " + Plus(counted(_rows.size(), _total));
}

}  // namespace Varnik
