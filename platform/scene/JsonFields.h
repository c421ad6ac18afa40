#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/scene/Fields.h"

namespace Engine {

// A place in a data file: every load error names the file, the JSON path and what was expected.
struct DataSite {
    std::string file;
    std::string path;  // JSON pointer, "" = the whole document

    DataSite operator/(std::string_view key) const;
    DataSite operator/(size_t index) const;
    // Throws DataError "<file>: <path>: <what>" as one line ("<file>: <what>" for the whole document).
    // A site without a file is inside another field's value: it throws NestedDataError instead.
    [[noreturn]] void Fail(const std::string& what) const;
};

// A path written in data or code, checked to stay inside the data folder and normalised
// ("levels/./a.json" -> "levels/a.json"); absolute paths and ".." escapes fail at `from`.
std::string NormaliseDataPath(std::string_view raw, const DataSite& from);
// Reads and parses `dataDir/path` (a normalised path). A missing file, or one that a link takes
// outside the data folder, fails at `from`; the text is parsed by ParseJsonText.
nlohmann::json ReadJsonFile(const std::string& dataDir, const std::string& path, const DataSite& from);

// Objects and lists in a data file nest at most this deep. A designer never needs more, and a
// deeper tree would run the recursive loaders (copies, checks, messages) out of stack.
inline constexpr int MaxJsonNesting = 64;
// And a data file is at most this large (the shipped ones are a few kilobytes): a file of millions
// of values is refused before it takes a gigabyte to hold.
inline constexpr size_t MaxJsonFileBytes = size_t(16) << 20;
// Parses the text of the data file `file` (comments allowed). Every fault is one DataError line:
// "<file>: line L, column C: <what>" for malformed text and for nesting deeper than
// MaxJsonNesting, "<file>: <what>" for a number out of range and a text over MaxJsonFileBytes.
// Linear in the size of the text.
nlohmann::json ParseJsonText(std::string_view text, const std::string& file);

// The message of a JSON library exception without its "[json.exception.type_error.302] " prefix.
std::string JsonErrorText(const std::exception& e);

// Short text of a JSON value for messages: "wide" (with quotes), 3, [1, 2] ...
std::string DescribeJson(const nlohmann::json& value);

// Turns a prefab path written in data into a loaded prefab; fails at the given site.
using PrefabLinkResolver = std::function<PrefabPtr(const std::string& path, const DataSite& at)>;

// One object of field values. Several layers make one component's fields: later layers win
// (a prefab's own values, then the overrides of the files that nest it).
struct JsonFieldLayer {
    const nlohmann::json* fields = nullptr;  // a JSON object
    DataSite site;                           // where that object is
    PrefabLinkResolver links;                // null: prefab links are an error here
    bool deferLinks = false;                 // deferred prefab lists wait until asked
};

// Reads values and prefab links from JSON layers into a component or asset. References are
// only checked for their JSON shape here; JsonReferenceResolver sets them on the built tree.
class JsonFieldReader : public FieldVisitor {
public:
    struct Options {
        bool allowReferences = true;                  // assets live outside any scene tree
        std::set<std::string, std::less<>> ignore{};  // keys that are not fields ("type")
    };

    explicit JsonFieldReader(std::vector<JsonFieldLayer> layers) : _layers(std::move(layers)) {}
    JsonFieldReader(std::vector<JsonFieldLayer> layers, Options options)
        : _layers(std::move(layers)), _options(std::move(options)) {}

    // Visits `target` and then rejects every key that it did not declare.
    void ReadInto(Serializable& target);

    void Require(std::string_view name, Need need) override;
    void Value(std::string_view name, std::function<void(const nlohmann::json&)> read,
               std::function<nlohmann::json()> write) override;
    void Reference(std::string_view name, const std::type_info& type, std::function<bool(GameObject&)> assign) override;
    void ReferenceList(std::string_view name, const std::type_info& type, std::function<void()> clear,
                       std::function<bool(GameObject&)> append) override;
    void PrefabLink(std::string_view name, std::function<void(PrefabPtr)> assign) override;
    void PrefabList(std::string_view name, std::function<void(std::vector<PrefabPtr>)> assign) override;
    void DeferredPrefabList(std::string_view name, std::function<void(std::vector<DeferredPrefab>)> assign) override;

private:
    const JsonFieldLayer* LayerOf(std::string_view name);
    // The list value of a prefab list field, checked for its shape; null when no layer gives it.
    const nlohmann::json* PrefabListValue(std::string_view name, const JsonFieldLayer*& layer, DataSite& at);
    PrefabPtr ReadLink(const JsonFieldLayer& layer, const nlohmann::json& value, const DataSite& at) const;
    void CheckReference(const JsonFieldLayer& layer, std::string_view name, bool list) const;

    std::vector<JsonFieldLayer> _layers;
    Options _options;
    std::vector<std::string> _declared;   // in declaration order, for the "known fields" list
    std::optional<std::string> _missing;  // the first required field that no layer gives
};

// Sets the Ref fields of a built component from relative object paths ("../Track", "" = own object).
class JsonReferenceResolver : public FieldVisitor {
public:
    JsonReferenceResolver(GameObject& self, std::vector<JsonFieldLayer> layers)
        : _self(self), _layers(std::move(layers)) {}

    void ResolveIn(Serializable& target) { target.Fields(*this); }

    void Value(std::string_view, std::function<void(const nlohmann::json&)>, std::function<nlohmann::json()>) override {
    }
    void Reference(std::string_view name, const std::type_info& type, std::function<bool(GameObject&)> assign) override;
    void ReferenceList(std::string_view name, const std::type_info& type, std::function<void()> clear,
                       std::function<bool(GameObject&)> append) override;
    void PrefabLink(std::string_view, std::function<void(PrefabPtr)>) override {}
    void PrefabList(std::string_view, std::function<void(std::vector<PrefabPtr>)>) override {}

private:
    const JsonFieldLayer* LayerOf(std::string_view name) const;
    void Resolve(const nlohmann::json& value, const DataSite& at, const std::type_info& type,
                 const std::function<bool(GameObject&)>& assign);

    GameObject& _self;
    std::vector<JsonFieldLayer> _layers;
};

}  // namespace Engine
