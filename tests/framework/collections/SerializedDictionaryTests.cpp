/*
 * Exercises a dictionary that is serialized as two parallel lists, keyData and valueData, and
 * rebuilt from them by position. One test fills the lists by hand and calls OnAfterDeserialize
 * itself; the other goes through Fields with a JSON visitor, first on a dictionary alone and then
 * on one nested in a configuration that is saved and loaded again.
 */
#include <gtest/gtest.h>

#include "platform/scene/Fields.h"

#include <map>
#include <string>

#include "framework/collections/SerializedDictionary.h"

using Oskel::SerializedDictionary;

namespace {

enum class Kind { A, B, C };

// A named dictionary as the configuration assets declare them.
struct KindValues : SerializedDictionary<Kind, float> {};

struct Config : Engine::Serializable {
    KindValues _values;
    std::string _name;
    void Fields(Engine::FieldVisitor& v) override { ENGINE_FIELDS(v, _values, _name); }
};

// Reads or writes the plain values of one JSON object.
class JsonVisitor : public Engine::FieldVisitor {
public:
    // Keeps a reference to the JSON, so the object passed in must outlive the visitor, and writing
    // fills it in place.
    JsonVisitor(nlohmann::json& json, bool reading) : _json(json), _reading(reading) {}
    void Value(std::string_view name, std::function<void(const nlohmann::json&)> read,
               std::function<nlohmann::json()> write) override {
        std::string key(name);
        // When reading, a key that is absent from the JSON leaves the field as it was, because
        // read is not called for it.
        if (!_reading)
            _json[key] = write();
        else if (_json.contains(key))
            read(_json.at(key));
    }
    void Reference(std::string_view, const std::type_info&, std::function<bool(Engine::GameObject&)>) override {}
    void ReferenceList(std::string_view, const std::type_info&, std::function<void()>,
                       std::function<bool(Engine::GameObject&)>) override {}
    void PrefabLink(std::string_view, std::function<void(Engine::PrefabPtr)>) override {}
    void PrefabList(std::string_view, std::function<void(std::vector<Engine::PrefabPtr>)>) override {}

private:
    nlohmann::json& _json;
    bool _reading;
};

// Copies into an ordered map so that comparisons do not depend on the order in which the
// dictionary yields its entries.
std::map<Kind, float> Sorted(const SerializedDictionary<Kind, float>& d) { return {d.begin(), d.end()}; }

}  // namespace

TEST(SerializedDictionaryTest, RebuildsFromTheListsByPosition) {
    struct Case {
        const char* name;
        std::vector<Kind> keys;
        std::vector<float> values;
        std::map<Kind, float> expected;
    };
    // Pairs are made up to the end of the shorter list: with keys A, B, C and values 1, 2 the key
    // C gets no entry, and with the single key C and values 7, 8 the 8 is dropped.
    const Case cases[] = {
        {"more keys than values", {Kind::A, Kind::B, Kind::C}, {1, 2}, {{Kind::A, 1}, {Kind::B, 2}}},
        {"more values than keys", {Kind::C}, {7, 8}, {{Kind::C, 7}}},
        {"last repeated key wins", {Kind::A, Kind::B, Kind::A}, {1, 2, 3}, {{Kind::A, 3}, {Kind::B, 2}}},
        {"empty", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SerializedDictionary<Kind, float> d;
        d[Kind::B] = 99;  // replaced by the rebuild
        d.keyData = c.keys;
        d.valueData = c.values;
        d.OnAfterDeserialize();
        EXPECT_EQ(Sorted(d), c.expected);
        EXPECT_EQ(d.keyData, c.keys);  // the lists are left as they are
    }
}

TEST(SerializedDictionaryTest, LoadsAndSavesThroughItsFieldsAndAsANestedField) {
    // As an asset of its own, through the field visitor.
    nlohmann::json asset = {{"keyData", {0, 1, 0}}, {"valueData", {1.5, 2.5, 3.5}}};
    SerializedDictionary<Kind, float> direct;
    JsonVisitor reader(asset, true);
    direct.Fields(reader);
    // Enum keys are stored as integers, so 0, 1, 0 pair with 1.5, 2.5, 3.5: A is first 1.5 and
    // then 3.5, and B is 2.5.
    EXPECT_EQ(Sorted(direct), (std::map<Kind, float>{{Kind::A, 3.5f}, {Kind::B, 2.5f}}));

    // As a field of a configuration, written out and read back.
    Config config;
    config._values[Kind::A] = 1;
    config._values[Kind::C] = 3;
    config._name = "rates";
    nlohmann::json saved;
    JsonVisitor writer(saved, false);
    config.Fields(writer);
    // The entries were set with the index operator only, so writing the fields must itself have
    // brought the key list up to date.
    EXPECT_EQ(saved.at("_values").at("keyData").size(), 2u);

    Config loaded;
    JsonVisitor back(saved, true);
    loaded.Fields(back);
    EXPECT_EQ(Sorted(loaded._values), Sorted(config._values));
    EXPECT_EQ(loaded._name, "rates");

    // Here the entry sits directly in the object instead of in the two lists, and loading must
    // throw.
    nlohmann::json bad = {{"_values", {{"A", 1}}}};
    JsonVisitor badReader(bad, true);
    Config wrong;
    EXPECT_ANY_THROW(wrong.Fields(badReader));
}
