#include "UIWorld.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Text.h"

using namespace UITest;

namespace {

struct LayoutTest : UIWorld {
    // A 400 x 100 row at the canvas corner holding boxes of 50x40, 80x60 and 30x20.
    HorizontalLayoutGroup* Row() {
        row = Box("Row", nullptr, {0, 0}, {400, 100});
        auto* g = row->AddComponent<HorizontalLayoutGroup>();
        g->padding = {10, 10, 5, 5};
        g->spacing = 20;
        g->childAlignment = TextAnchor::MiddleCenter;
        const Vector2 sizes[] = {{50, 40}, {80, 60}, {30, 20}};
        for (Vector2 s : sizes) items.push_back(Rect("Item", row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, s));
        return g;
    }
    void Rebuild() { LayoutRebuilder::ForceRebuildLayoutImmediate(*row->GetRectTransform()); }

    GameObject* row = nullptr;
    std::vector<GameObject*> items;
};

}  // namespace

TEST_F(LayoutTest, RowPacksChildrenByAlignmentOrSharesSurplusWhenExpanding) {
    auto* group = Row();
    struct Case {
        bool expand;
        UI::Rect expected[3];
    } cases[] = {
        // 220 wide in all, centred in 400: starts at 100; every child centred vertically.
        {false, {{100, 30, 50, 40}, {170, 20, 80, 60}, {270, 40, 30, 20}}},
        // 180 spare shared as 60 per slot; each child centred in its slot.
        {true, {{40, 30, 50, 40}, {170, 20, 80, 60}, {330, 40, 30, 20}}},
    };
    for (const Case& c : cases) {
        group->childForceExpandWidth = c.expand;
        group->childForceExpandHeight = false;
        Rebuild();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "expand " << c.expand << " child " << i);
            ExpectRect(ScreenRect(items[i]), c.expected[i]);
        }
    }
}

TEST_F(LayoutTest, InactiveAndIgnoredChildrenTakeNoSpace) {
    auto* group = Row();
    group->childForceExpandWidth = false;
    items[0]->SetActive(false);
    items[1]->AddComponent<LayoutElement>()->ignoreLayout = true;
    Rebuild();
    // Only the 30-wide box is left: centred in the row.
    ExpectRect(ScreenRect(items[2]), {185, 40, 30, 20});
}

TEST_F(LayoutTest, ColumnControllingSizesUsesPreferredSizesAndFitsItsContent) {
    Text::SetMeasure([](const Text& t) { return Vector2(10.0f * float(t.text.size()), 30.0f); });
    auto* column = Box("Column", nullptr, {0, 0}, {200, 300});
    auto* g = column->AddComponent<VerticalLayoutGroup>();
    g->padding = {0, 0, 10, 0};
    g->spacing = 5;
    g->childControlWidth = g->childControlHeight = true;
    g->childForceExpandWidth = true;
    g->childForceExpandHeight = false;
    auto* title = Rect("Title", column, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    title->AddComponent<Text>()->text = "Power";
    // Sprites carry no size here: an image in a sizing layout says what it wants with a LayoutElement.
    auto* icon = Rect("Icon", column, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    icon->AddComponent<Image>();
    icon->AddComponent<LayoutElement>()->preferredHeight = 64;
    LayoutRebuilder::ForceRebuildLayoutImmediate(*column->GetRectTransform());

    // Full width (expanding), preferred heights from the top after the padding.
    ExpectRect(ScreenRect(title), {0, 260, 200, 30});
    ExpectRect(ScreenRect(icon), {0, 191, 200, 64});

    // A fitter shrinks the column to its content, 10 + 30 + 5 + 64 high, keeping its pivot.
    auto* fitter = column->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    title->GetComponent<Text>()->text = "Range!!";  // the widest child sets the width below
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    LayoutRebuilder::ForceRebuildLayoutImmediate(*column->GetRectTransform());
    ExpectRect(ScreenRect(column), {0, 0, 70, 109});
    ExpectRect(ScreenRect(title), {0, 69, 70, 30});
    Text::SetMeasure(nullptr);
}
