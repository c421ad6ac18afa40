#include "game/level/LevelStageConfig.h"

#include "platform/scene/Fields.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Exceptions.h"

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
        if (!it->is_number() && write().is_number())
            throw nlohmann::json::type_error::create(302, "expected a number for \"" + std::string(name) + "\"", &*it);
        read(*it);
    }
    // Reported after the unknown keys: a misspelt name is the likelier fault.
    void Require(std::string_view name, Need) override {
        if (_in && !_in->contains(name) && _missing.empty()) _missing = name;
    }
    void RejectMissing() const {
        if (!_missing.empty())
            throw Engine::NestedDataError("", "expected the field \"" + _missing + "\", which has no default");
    }
    void Reference(std::string_view, const std::type_info&, std::function<bool(Engine::GameObject&)>) override {}
    void ReferenceList(std::string_view, const std::type_info&, std::function<void()>,
                       std::function<bool(Engine::GameObject&)>) override {}
    void PrefabLink(std::string_view, std::function<void(Engine::PrefabPtr)>) override {}
    void PrefabList(std::string_view, std::function<void(std::vector<Engine::PrefabPtr>)>) override {}

    void RejectUnknown() const {
        for (auto it = _in->begin(); it != _in->end(); ++it) {
            if (std::find(_names.begin(), _names.end(), it.key()) != _names.end()) continue;
            std::string known;
            for (auto& n : _names) known += (known.empty() ? "" : ", ") + n;
            throw nlohmann::json::type_error::create(
                302, "expected a stage config, unknown field \"" + it.key() + "\" (known fields: " + known + ")", _in);
        }
    }

private:
    const nlohmann::json* _in;
    nlohmann::json* _out;
    std::vector<std::string> _names;
    std::string _missing;
};

}  // namespace

void from_json(const nlohmann::json& j, LevelStageConfig& config) {
    if (!j.is_object()) throw nlohmann::json::type_error::create(302, "expected a stage config object", &j);
    LevelStageConfig read;
    ObjectFields fields(&j, nullptr);
    read.Fields(fields);
    fields.RejectUnknown();
    fields.RejectMissing();
    read.CheckRanges();
    config = read;
}

void to_json(nlohmann::json& j, const LevelStageConfig& config) {
    j = nlohmann::json::object();
    ObjectFields fields(nullptr, &j);
    LevelStageConfig copy = config;  // Fields() serves reading too, so it isn't const
    copy.Fields(fields);
}

void LevelStageConfig::CheckRanges() const {
    auto fail = [](const char* field, const std::string& what) {
        throw Engine::NestedDataError(std::string("/") + field, what);
    };
    // A tube that does not move forward never reaches the stage's end.
    if (!(_characterSpeed.x >= 0 && _characterSpeed.x <= MaxSpeed && _characterSpeed.y > 0 &&
          _characterSpeed.y <= MaxSpeed))
        fail("_characterSpeed", fmt::format("expected a steering gain from 0 to {0} and a forward speed above 0 and "
                                            "at most {0} units per second, got [{1}, {2}]",
                                            MaxSpeed, _characterSpeed.x, _characterSpeed.y));
    if (!(_rejectDistance >= 0 && _rejectDistance <= MaxSpeed))
        fail("_rejectDistance", fmt::format("expected a distance from 0 to {}, got {}", MaxSpeed, _rejectDistance));
    if (!(_recoverySpeedDuration >= 0 && _recoverySpeedDuration <= 60))
        fail("_recoverySpeedDuration", fmt::format("expected seconds from 0 to 60, got {}", _recoverySpeedDuration));
}

std::string LevelStageConfig::MissingPiece() {
    try {
        CheckRanges();
    } catch (const Engine::NestedDataError& e) {
        return e.what();
    }
    return {};
}

void LevelStageConfig::Fields(Engine::FieldVisitor& v) {
    v.Field("_cameraOffset", _cameraOffset);
    v.Field("_cameraAngle", _cameraAngle);
    v.Field("_characterSpeed", _characterSpeed);
    v.Require("_characterSpeed");
    v.Field("_rejectDistance", _rejectDistance);
    v.Field("_recoverySpeedDuration", _recoverySpeedDuration);
}

}  // namespace Varnik
