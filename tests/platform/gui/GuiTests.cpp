/*
 * Checks the pass in which Gui::Collect calls the registered drawers and gathers the labels they
 * issue. Drawers reach the Gui through static calls, so the fixture makes its own instance
 * current. The tint colour is shared static state that has to return to white between drawers and
 * after the pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/gui/Gui.h"

using namespace Engine;
using Engine::UI::Color;
using Engine::UI::TextAnchor;

namespace {

struct Drawer : IGuiDrawer {
    std::function<void()> draw;
    explicit Drawer(std::function<void()> d) : draw(std::move(d)) {}
    void OnGUI() override { draw(); }
};

class GuiTest : public ::testing::Test {
protected:
    Gui gui;
    // Declared after gui because it takes its address; members are destroyed in reverse order, so
    // the scope ends while gui still exists.
    Current<Gui>::Scope scope{&gui};
};

std::vector<std::string> Texts(const std::vector<GuiLabel>& labels) {
    std::vector<std::string> out;
    for (auto& l : labels) out.push_back(l.text);
    return out;
}

}  // namespace

TEST_F(GuiTest, CollectRunsEachDrawerInOrderAndTintsLabelsByTheColourAtTheCall) {
    Drawer first([] {
        Gui::color = Color(1, 0, 0, 0.5f);
        // The label's colour is multiplied by the tint per channel: (1, 1, 0, 1) by (1, 0, 0, 0.5)
        // gives (1, 0, 0, 0.5).
        Gui::Label({10, 20, 300, 40}, "tinted", {38, TextAnchor::UpperLeft, Color(1, 1, 0, 1)});
        // Left red on purpose: the next drawer must still start from white.
    });
    // A font size of 0 asks for the default size.
    Drawer second([] { Gui::Label({0, 0, 50, 10}, "plain", {0, TextAnchor::MiddleCenter, Color(0, 0, 1, 1)}); });
    Gui::Register(first);
    Gui::Register(second);
    Gui::Register(first);  // once is enough

    std::vector<GuiLabel> labels = gui.Collect();
    ASSERT_EQ(Texts(labels), (std::vector<std::string>{"tinted", "plain"}));
    EXPECT_EQ(labels[0].rect, UI::Rect(10, 20, 300, 40));
    EXPECT_EQ(labels[0].fontSize, 38);
    EXPECT_EQ(labels[0].alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(labels[0].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(labels[1].fontSize, Gui::DefaultFontSize);
    EXPECT_EQ(labels[1].alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(labels[1].color, Color(0, 0, 1, 1));
    EXPECT_EQ(Gui::color, Color::White());

    // Every pass starts afresh.
    EXPECT_EQ(gui.Collect().size(), 2u);
    Gui::Unregister(first);
    EXPECT_EQ(Texts(gui.Collect()), std::vector<std::string>{"plain"});
}

TEST_F(GuiTest, DrawersMayComeAndGoDuringAPass) {
    std::vector<std::string> ran;
    Drawer late([&] { ran.push_back("late"); });
    Drawer third([&] { ran.push_back("third"); });
    Drawer first([&] {
        ran.push_back("first");
        Gui::Unregister(third);
        Gui::Register(late);
    });
    Drawer self(nullptr);
    // Assigned after construction so that the function can refer to the drawer that holds it.
    self.draw = [&] {
        ran.push_back("self");
        Gui::Unregister(self);
    };
    Gui::Register(first);
    Gui::Register(self);
    Gui::Register(third);

    gui.Collect();
    // A drawer removed before its turn is skipped in the same pass, while one added during the
    // pass waits for the next. Removing itself must not upset the walk either.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "self"}));
    ran.clear();
    gui.Collect();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "late"}));
    // In the second pass, first repeats both calls: unregistering the absent third does nothing
    // and late is not added twice, which leaves first and late.
    EXPECT_EQ(gui.DrawerCount(), 2u);
}

TEST_F(GuiTest, LabelsOnlyExistInsideOnGUI) {
    EXPECT_THROW(Gui::Label({0, 0, 1, 1}, "x"), InvalidOperationException);
    Drawer throws([] { throw std::runtime_error("drawer failed"); });
    Gui::Register(throws);
    EXPECT_THROW(gui.Collect(), std::runtime_error);
    // A failed pass still closes: labels outside OnGUI stay refused.
    EXPECT_THROW(Gui::Label({0, 0, 1, 1}, "x"), InvalidOperationException);
}
