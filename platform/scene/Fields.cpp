/*
 * Reads and writes the plain values of a Serializable as one JSON object by running its Fields()
 * declaration through a small visitor. The visitor works in both directions: with a source object
 * it copies values in, without one it gathers them. NestedValueField packs both directions into a
 * single value of an outer visitor, so objects can nest, and an error from inside gains one path
 * step per level on its way out.
 */
#include "platform/scene/Fields.h"

#include "platform/core/Exceptions.h"

namespace Engine {

namespace {

// Visits only the plain values of a Serializable: reads them from `source`, or, without one,
// collects them into `written`.
class ValueFields final : public FieldVisitor {
public:
    explicit ValueFields(const nlohmann::json* source) : _source(source) {}

    void Value(std::string_view name, std::function<void(const nlohmann::json&)> read,
               std::function<nlohmann::json()> write) override {
        if (!_source) {
            written[std::string(name)] = write();
            return;
        }
        auto it = _source->find(name);
        // An absent key leaves the member as it was, so its default survives; a key of the object
        // that the target doesn't declare is passed over.
        if (it == _source->end()) return;
        try {
            // A failure at "/min" inside the field "range" leaves here with the place
            // "/range/min".
            read(*it);
        } catch (const NestedDataError& e) {
            // The place goes on from this field, for the reader of the enclosing field to complete.
            throw NestedDataError("/" + std::string(name) + e.place, e.reason);
        }
    }
    void Reference(std::string_view, const std::type_info&, std::function<bool(GameObject&)>) override {}
    void ReferenceList(std::string_view, const std::type_info&, std::function<void()>,
                       std::function<bool(GameObject&)>) override {}
    void PrefabLink(std::string_view, std::function<void(PrefabPtr)>) override {}
    void PrefabList(std::string_view, std::function<void(std::vector<PrefabPtr>)>) override {}

    nlohmann::json written = nlohmann::json::object();

private:
    const nlohmann::json* _source;
};

}  // namespace

void ReadValueFields(Serializable& target, const nlohmann::json& object) {
    ValueFields reader(&object);
    target.Fields(reader);
}

nlohmann::json WriteValueFields(Serializable& source) {
    ValueFields writer(nullptr);
    source.Fields(writer);
    return std::move(writer.written);
}

void NestedValueField(FieldVisitor& v, std::string_view name, Serializable& nested, const std::string& expected) {
    v.Value(
        name,
        [&nested, expected](const nlohmann::json& j) {
            // Checked first: find() on a value that is not an object gives end(), so a wrong kind
            // would pass for an object with no fields.
            if (!j.is_object()) throw nlohmann::json::type_error::create(302, expected, &j);
            ReadValueFields(nested, j);
        },
        [&nested]() { return WriteValueFields(nested); });
}

}  // namespace Engine
