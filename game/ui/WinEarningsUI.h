#pragma once
#include <string>
#include <vector>

#include "framework/installers/Installer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Color.h"
#include "platform/ui/Text.h"

namespace Varnik {

class LevelResultService;
class Wallet;

// What the run earned, on the win screen: a line for the teeth cleaned in mouths, one for the
// teeth shot clean and one for the final tooth (each only when it paid), and a total with the
// level's reward, all counting up from zero one after another while the screen comes in. It only
// reads the wallet's tally and the reward; paying stays where it is.
class WinEarningsUI : public Engine::Component, public Oskel::IInjectable {
public:
    struct Row {
        std::string title;
        int count = 0;  // 0: no count shown
        int coins = 0;
    };

    Engine::Ref<Engine::RectTransform> _list;  // the lines stack down from its top
    Engine::Ref<Engine::UI::Text> _totalText;  // "TOTAL +230"
    float _rowHeight = 58.0f;
    float _fontSize = 38.0f;
    Engine::UI::Color _titleColor{0.85f, 0.88f, 0.95f, 1.0f};
    Engine::UI::Color _valueColor{1.0f, 0.84f, 0.25f, 1.0f};
    float _startDelay = 0.15f;  // seconds after the screen shows
    // All the lines and the total count up within this, one after another: done by the time the
    // screen's button works.
    float _countSeconds = 0.8f;

    void Inject(const Engine::DI::Container& container) override;
    void OnEnable() override;
    void Update() override;
    uint8_t FrameCalls() const override { return UpdateCall; }
    void Fields(Engine::FieldVisitor& v) override;

    const std::vector<Row>& Rows() const { return _rows; }
    // The run's lines and the level's reward.
    int Total() const { return _total; }
    bool Counted() const { return _clock >= EndOfCount(); }

private:
    void Build();
    float Slot() const { return _countSeconds / float(_rows.size() + 1); }
    float EndOfCount() const { return _startDelay + _countSeconds; }
    static std::string Plus(int value) { return "+" + std::to_string(value); }

    Wallet* _wallet = nullptr;
    LevelResultService* _levelResult = nullptr;
    std::vector<Row> _rows;
    std::vector<Engine::Ref<Engine::UI::Text>> _values;
    std::vector<Engine::Ref<Engine::GameObject>> _lines;
    int _total = 0;
    float _clock = 0.0f;
};

}  // namespace Varnik
