#pragma once
#include <nlohmann/json.hpp>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/scene/Fields.h"
#include "platform/scene/JsonFields.h"

namespace Oskel {

// Marks every SerializedDictionary, whatever its key and value, for the JSON conversion below.
struct SerializedDictionaryTag {};

// A hash dictionary that data files can hold. What is stored is two parallel lists, keyData and
// valueData (pairs match by position); the dictionary is rebuilt from them after reading and
// copied into them before writing. Rebuilding stops at the shorter list, and of repeated keys
// the last one wins.
template <class TKey, class TValue>
class SerializedDictionary : public std::unordered_map<TKey, TValue>,
                             public Engine::Serializable,
                             public SerializedDictionaryTag {
public:
    std::vector<TKey> keyData;
    std::vector<TValue> valueData;

    SerializedDictionary() = default;

    // Before the data is written.
    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (const auto& [key, value] : *this) {
            keyData.push_back(key);
            valueData.push_back(value);
        }
    }

    // After the data has been read. The lists are left as they are.
    void OnAfterDeserialize() {
        this->clear();
        for (size_t i = 0; i < keyData.size() && i < valueData.size(); ++i) (*this)[keyData[i]] = valueData[i];
    }

    // Each list rebuilds the dictionary as it is read, so the pairs are right whichever order
    // a reader visits them in; each write refreshes the lists first.
    void Fields(Engine::FieldVisitor& v) override {
        v.Value(
            "keyData",
            [this](const nlohmann::json& j) {
                keyData = j.get<std::vector<TKey>>();
                OnAfterDeserialize();
            },
            [this]() {
                OnBeforeSerialize();
                return nlohmann::json(keyData);
            });
        v.Value(
            "valueData",
            [this](const nlohmann::json& j) {
                valueData = j.get<std::vector<TValue>>();
                OnAfterDeserialize();
            },
            [this]() {
                OnBeforeSerialize();
                return nlohmann::json(valueData);
            });
    }
};

}  // namespace Oskel

// As a field of a component or asset, in either of two shapes: the stored lists,
// {"keyData": [...], "valueData": [...]}, or keyed by name, {"Collect": {...}, "Clean": {...}},
// which is what designers write (each name is read as a key, so an unknown one fails the load).
// Any subclass (the named dictionaries of the configuration assets) converts the same way;
// without this, the JSON library would take the dictionary for a plain map.
template <class T>
struct nlohmann::adl_serializer<T, std::enable_if_t<std::is_base_of_v<Oskel::SerializedDictionaryTag, T>>> {
    static void from_json(const nlohmann::json& j, T& dictionary) {
        if (!j.is_object())
            throw nlohmann::json::type_error::create(
                302, "expected {\"name\": value, ...} or {\"keyData\": [...], \"valueData\": [...]}", &j);
        using Key = typename T::key_type;
        using Value = typename T::mapped_type;
        if (j.empty() || j.contains("keyData") || j.contains("valueData")) {
            for (auto it = j.begin(); it != j.end(); ++it)
                if (it.key() != "keyData" && it.key() != "valueData")
                    throw nlohmann::json::type_error::create(
                        302,
                        "expected only \"keyData\" and \"valueData\" beside each other, found \"" + it.key() + "\"",
                        &j);
            dictionary.keyData =
                j.contains("keyData") ? j.at("keyData").template get<std::vector<Key>>() : std::vector<Key>{};
            dictionary.valueData =
                j.contains("valueData") ? j.at("valueData").template get<std::vector<Value>>() : std::vector<Value>{};
        } else {
            dictionary.keyData.clear();
            dictionary.valueData.clear();
            for (auto it = j.begin(); it != j.end(); ++it) {
                dictionary.keyData.push_back(nlohmann::json(it.key()).template get<Key>());
                try {
                    dictionary.valueData.push_back(it.value().template get<Value>());
                } catch (const Engine::NestedDataError& e) {
                    // A fault inside the entry: its path goes on from the entry's name.
                    throw Engine::NestedDataError((Engine::DataSite{} / it.key()).path + e.place, e.reason);
                }
            }
        }
        dictionary.OnAfterDeserialize();
    }
    static void to_json(nlohmann::json& j, const T& dictionary) {
        T copy = dictionary;
        copy.OnBeforeSerialize();
        j = nlohmann::json{{"keyData", copy.keyData}, {"valueData", copy.valueData}};
    }
};
