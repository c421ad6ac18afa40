/*
 * Checks that UI components can be made by name from a registry and filled from JSON. Load creates
 * a component, passes a JsonValues visitor through its Fields, and hands back the typed object,
 * whose members the test then compares. The registry has to go through RegisterUIComponents before
 * it is asked for a component.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/scene/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIComponents.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// Reads plain values from one JSON object, enough to see that the declared fields load.
struct JsonValues : FieldVisitor {
    explicit JsonValues(nlohmann::json j) : json(std::move(j)) {}
    void Value(std::string_view name, std::function<void(const nlohmann::json&)> read,
               std::function<nlohmann::json()>) override {
        // A key missing from the JSON leaves read uncalled, so this visitor writes nothing for
        // that field.
        if (auto it = json.find(std::string(name)); it != json.end()) read(*it);
    }
    // References and prefabs are skipped without an error, so only plain values can be tested
    // through this visitor.
    void Reference(std::string_view, const std::type_info&, std::function<bool(GameObject&)>) override {}
    void ReferenceList(std::string_view, const std::type_info&, std::function<void()>,
                       std::function<bool(GameObject&)>) override {}
    void PrefabLink(std::string_view, std::function<void(PrefabPtr)>) override {}
    void PrefabList(std::string_view, std::function<void(std::vector<PrefabPtr>)>) override {}
    nlohmann::json json;
};

template <class T>
std::unique_ptr<T> Load(const ComponentRegistry& registry, const char* type, const char* json) {
    auto c = registry.Create(type);
    EXPECT_NE(dynamic_cast<T*>(c.get()), nullptr) << type;
    JsonValues values(nlohmann::json::parse(json));
    c->Fields(values);
    // release() gives up c's ownership, so the component outlives this function and belongs to the
    // returned pointer.
    return std::unique_ptr<T>(static_cast<T*>(c.release()));
}

}  // namespace

TEST(UIComponents, EveryComponentLoadsFromDataByItsClassName) {
    ComponentRegistry registry;
    RegisterUIComponents(registry);
    for (const char* name : {"Canvas", "CanvasGroup", "Image", "Text", "Button", "UIEffect", "HorizontalLayoutGroup",
                             "VerticalLayoutGroup", "ContentSizeFitter", "LayoutElement"}) {
        auto c = registry.Create(name);
        // ASSERT ends the test on null, because the next line dereferences c.
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->TypeName(), name);
    }

    auto image = Load<Image>(registry, "Image",
                             R"({"sprite": "coin", "type": "Filled", "fillAmount": 0.25, "color": [1, 0, 0]})");
    EXPECT_EQ(image->sprite, "coin");
    EXPECT_EQ(image->type, Image::Type::Filled);
    EXPECT_EQ(image->fillAmount, 0.25f);
    // Three numbers are enough for a colour; alpha then comes out as 1.
    EXPECT_EQ(image->color, Color(1, 0, 0, 1));

    auto text = Load<Text>(registry, "Text", R"({"text": "Level 1", "alignment": "MiddleCenter", "bold": true})");
    EXPECT_EQ(text->alignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(text->bold);

    auto row = Load<HorizontalLayoutGroup>(registry, "HorizontalLayoutGroup",
                                           R"({"padding": {"left": 4, "top": 2}, "spacing": 8})");
    // Left is the first number and top the third; the two sides absent from the JSON come out as
    // 0.
    EXPECT_EQ(row->padding, (RectOffset{4, 0, 2, 0}));
    EXPECT_FALSE(row->IsVertical());

    // A misspelt enum fails with the names it could have been.
    try {
        Load<Text>(registry, "Text", R"({"alignment": "Middle"})");
        // Reached only when Load returns without throwing.
        FAIL() << "expected a failure";
    } catch (const nlohmann::json::exception& e) {
        EXPECT_NE(std::string(e.what()).find("UpperLeft, UpperCenter"), std::string::npos) << e.what();
    }
}
