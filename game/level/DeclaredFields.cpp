/*
 * Turns a class's own field declarations into a JSON reader and writer. One visitor serves both
 * directions: with an input object it hands each declared key it finds to the field's read
 * callback, with an output object it stores what the write callback returns. The checks for
 * unknown and missing keys come after the visit, because only then is the list of declared names
 * complete.
 */
#include "game/level/DeclaredFields.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/scene/Fields.h"

namespace Varnik {

namespace {

// Reads the declared fields from one JSON object and writes them back; remembers the names seen
// so that unknown keys can be refused.
class ObjectFields final : public Engine::FieldVisitor {
public:
    ObjectFields(const nlohmann::json* in, nlohmann::json* out) : _in(in), _out(out) {}

    void Value(std::string_view name, std::function<void(const nlohmann::json&)> read,
               std::function<nlohmann::json()> write) override {
        _names.emplace_back(name);
        if (_out) (*_out)[std::string(name)] = write();
        if (!_in) return;
        auto it = _in->find(name);
        if (it == _in->end()) return;
        // The field's present value tells its type: if that writes as a number, the JSON must hold
        // one too. The library's own conversion to int or float would take true as 1.
        if (!it->is_number() && write().is_number())
            throw nlohmann::json::type_error::create(302, "expected a number for \"" + std::string(name) + "\"", &*it);
        read(*it);
    }
    // Reported after the unknown keys: a misspelt name is the likelier fault.
    void Require(std::string_view name, Need) override {
        // Only the first missing name is kept, so the error speaks of one field.
        if (_in && !_in->contains(name) && _missing.empty()) _missing = name;
    }
    void RejectMissing() const {
        if (!_missing.empty())
            throw Engine::NestedDataError("", "expected the field \"" + _missing + "\", which has no default");
    }
    // References and prefab links are passed over without noting their names, so a key for one in
    // the JSON is refused as unknown.
    void Reference(std::string_view, const std::type_info&, std::function<bool(Engine::GameObject&)>) override {}
    void ReferenceList(std::string_view, const std::type_info&, std::function<void()>,
                       std::function<bool(Engine::GameObject&)>) override {}
    void PrefabLink(std::string_view, std::function<void(Engine::PrefabPtr)>) override {}
    void PrefabList(std::string_view, std::function<void(std::vector<Engine::PrefabPtr>)>) override {}

    // Needs an input object, so it belongs to the reading path only.
    void RejectUnknown(std::string_view what) const {
        for (auto it = _in->begin(); it != _in->end(); ++it) {
            if (std::find(_names.begin(), _names.end(), it.key()) != _names.end()) continue;
            std::string known;
            for (auto& n : _names) known += (known.empty() ? "" : ", ") + n;
            throw nlohmann::json::type_error::create(
                302,
                "expected " + std::string(what) + ", unknown field \"" + it.key() + "\" (known fields: " + known + ")",
                _in);
        }
    }

private:
    const nlohmann::json* _in;
    nlohmann::json* _out;
    std::vector<std::string> _names;
    std::string _missing;
};

}  // namespace

void ReadDeclaredFields(const nlohmann::json& j, std::string_view what,
                        const std::function<void(Engine::FieldVisitor&)>& fields) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "expected " + std::string(what) + " object", &j);
    ObjectFields visitor(&j, nullptr);
    fields(visitor);
    visitor.RejectUnknown(what);
    visitor.RejectMissing();
}

void WriteDeclaredFields(nlohmann::json& j, const std::function<void(Engine::FieldVisitor&)>& fields) {
    // Starts from an empty object, so keys `j` held before do not survive.
    j = nlohmann::json::object();
    ObjectFields visitor(nullptr, &j);
    fields(visitor);
}

}  // namespace Varnik
