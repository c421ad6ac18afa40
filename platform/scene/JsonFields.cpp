/*
 * Loads JSON files and fills the fields of Serializable objects from them, with errors that name
 * the file, the place and what was expected. ReadJsonFile checks location and size, and
 * ParseJsonText the nesting, before the parser runs. JsonFieldReader visits a target's Fields() to
 * read values and prefab links from layers, where a later layer wins, but only checks the form of
 * object references. JsonReferenceResolver visits the fields again once the objects exist and
 * finds the targets. It must come second, as it skips malformed values and leaves their errors to
 * the reader.
 */
#include "platform/scene/JsonFields.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Excerpt.h"
#include "platform/core/TypeName.h"
#include "platform/scene/GameObject.h"

namespace Engine {

using nlohmann::json;

DataSite DataSite::operator/(std::string_view key) const {
    // JSON pointer escaping: child paths ("Head/Eye") are keys too.
    std::string escaped;
    // One pass, character by character, so that an escape is not escaped again: "Head/Eye" becomes
    // "Head~1Eye" and a literal "a~1b" becomes "a~01b". A key thus stays one step of the path.
    for (char c : key) {
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped += c;
    }
    return {file, path + "/" + Excerpt(escaped)};
}

DataSite DataSite::operator/(size_t index) const { return {file, path + "/" + std::to_string(index)}; }

// Never returns; callers go on as if the checked condition held. A site without a file lies inside
// a nested value, so its error carries just place and reason for the enclosing reader to complete.
// With a file the text reads "file: place: what", without the place at the top of the file.
void DataSite::Fail(const std::string& what) const {
    if (file.empty()) throw NestedDataError(path, what);
    throw DataError(MessageLine(path.empty() ? file + ": " + what : file + ": " + path + ": " + what));
}

namespace {

// Replaces invalid UTF-8, on which a strict dump would throw and hide the error being reported.
std::string Dump(const json& v) { return v.dump(-1, ' ', false, json::error_handler_t::replace); }

// Appends `v` on one line. The recursion shares `out`, so the limit counts the text of the outer
// levels too, and a list of a million entries costs no more than its first few. The closing
// brackets are still written.
void Describe(const json& v, std::string& out) {
    constexpr size_t enough = 80;  // the message is cut anyway
    if (v.is_array()) {
        out += '[';
        for (size_t i = 0; i < v.size() && out.size() < enough; ++i) {
            if (i) out += ", ";
            Describe(v[i], out);
        }
        out += ']';
    } else if (v.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end() && out.size() < enough; ++it) {
            if (!first) out += ", ";
            first = false;
            // Keys go through Dump as well, for their quotes and escapes.
            out += Dump(json(it.key())) + ": ";
            Describe(it.value(), out);
        }
        out += '}';
    } else {
        out += Dump(v);
    }
}

// What a field of the kind of `current` (its default value) accepts; "" when any kind may do.
std::string Expected(const json& current) {
    switch (current.type()) {
    case json::value_t::boolean: return "true or false";
    case json::value_t::number_integer: return "an integer";
    case json::value_t::number_unsigned: return "a non-negative integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "";
    }
}

// A number written as 2.0 counts as an integer, 2.5 does not. The first test holds for unsigned
// numbers too.
bool IsIntegral(const json& v) {
    if (v.is_number_integer()) return true;
    if (!v.is_number_float()) return false;
    double d = v.get<double>();
    return d == static_cast<double>(static_cast<long long>(d));
}

// nlohmann converts bools to numbers and truncates 2.5 to an int without a word: a data file
// that does so is a mistake, so scalar kinds must match before reading.
bool ScalarKindFits(const json& current, const json& value) {
    switch (current.type()) {
    case json::value_t::boolean: return value.is_boolean();
    case json::value_t::number_integer: return value.is_number() && IsIntegral(value);
    // The sign is checked because a -1 would convert to a huge number in an unsigned member.
    case json::value_t::number_unsigned: return value.is_number() && IsIntegral(value) && value.get<double>() >= 0;
    case json::value_t::number_float: return value.is_number();
    case json::value_t::string: return value.is_string();
    // Lists, objects and nulls are left to the conversion itself, which knows what belongs inside
    // them.
    default: return true;
    }
}

// JSON integers, unsigned numbers and floats have three different types; here they are one kind,
// so 3 in place of 1.5 is no mismatch.
bool SameKind(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) return true;
    return a.type() == b.type();
}

// "[json.exception.type_error.302] type must be number, but is string" -> "type must be number, but is string"
std::string WithoutPrefix(const std::string& what) {
    if (what.rfind("[json.exception.", 0) == 0) {
        auto end = what.find("] ");
        if (end != std::string::npos) return what.substr(end + 2);
    }
    return what;
}

// Goes from the most telling text to the least: a message already worded as "expected ...", then a
// mismatch between the default's kind and the value's, then the library's complaint about
// something further in, and last the raw text.
std::string Explain(const std::string& raw, const json& current, const json& value) {
    std::string msg = WithoutPrefix(raw);
    std::string got = ", got " + DescribeJson(value);
    if (msg.rfind("expected", 0) == 0) return msg + got;
    std::string expected = Expected(current);
    // When the kinds agree, as with a list given for a list, the fault lies deeper and naming the
    // outer kind would mislead.
    if (!expected.empty() && !SameKind(current, value)) return "expected " + expected + got;
    const std::string mustBe = "type must be ";
    if (msg.rfind(mustBe, 0) == 0) {
        // In "type must be number, but is string" the comma is at 19 and the prefix takes 13,
        // which leaves the 6 letters of "number". For the value ["a"] the message becomes:
        // expected a number inside, got ["a"].
        std::string kind = msg.substr(mustBe.size(), msg.find(',') - mustBe.size());
        bool vowel = !kind.empty() && std::string("aeiou").find(kind[0]) != std::string::npos;
        return std::string("expected ") + (vowel ? "an " : "a ") + kind + " inside" + got;
    }
    return "expected a valid value (" + msg + ")" + got;
}

// Null means that the layer doesn't give the field. A field written as null gives a pointer to a
// JSON null, and the callers treat the two differently. The pointer leads into the layer's own
// data.
const json* FindIn(const JsonFieldLayer& layer, std::string_view name) {
    if (!layer.fields || !layer.fields->is_object()) return nullptr;
    auto it = layer.fields->find(name);
    return it == layer.fields->end() ? nullptr : &*it;
}

}  // namespace

std::string JsonErrorText(const std::exception& e) { return WithoutPrefix(e.what()); }

std::string DescribeJson(const json& value) {
    std::string out;
    Describe(value, out);
    // A text of 75 bytes keeps its first 57 and gets three dots, 60 in total.
    constexpr size_t limit = 60;
    if (out.size() > limit) out = out.substr(0, limit - 3) + "...";
    return out;
}

// Gives a data file one spelling, whichever way it was written: "levels/./a/../b.json" becomes
// "levels/b.json". It works on the text alone and doesn't look at the disk, so links are left to
// ReadJsonFile.
std::string NormaliseDataPath(std::string_view raw, const DataSite& from) {
    std::string got = "got " + DescribeJson(json(std::string(raw)));
    // A backslash is refused below because it separates folders on Windows but is part of a name
    // elsewhere.
    std::filesystem::path p{std::string(raw)};
    if (raw.empty() || p.has_root_path() || raw.find('\\') != std::string_view::npos)
        from.Fail("expected a relative path inside the data folder, " + got);
    std::string normal = p.lexically_normal().generic_string();
    // After normalising, a ".." that is left stands at the front, so "a/../../x" shows up as
    // "../x". A name such as "..a" is no climb and passes. A slash at the end names a folder, not
    // a file.
    if (normal.empty() || normal == "." || normal == ".." || normal.rfind("../", 0) == 0 || normal.back() == '/')
        from.Fail("expected a file path inside the data folder, " + got);
    return normal;
}

// `from` is the place that names the file, so a missing or misplaced file is blamed on whoever
// asked for it; a file that is too large is blamed itself.
json ReadJsonFile(const std::string& dataDir, const std::string& path, const DataSite& from) {
    namespace fs = std::filesystem;
    // Expects a path in the form NormaliseDataPath returns: joining a rooted path would drop
    // `dataDir`.
    fs::path full = fs::path(dataDir) / path;
    // Passing an error code keeps the file system calls from throwing, so a failure ends as a data
    // error with a place.
    std::error_code ec;
    if (!fs::is_regular_file(full, ec))
        from.Fail("expected an existing file, found no \"" + path + "\" in the data folder");
    // A link inside the folder may point anywhere; what it leads to must still be inside.
    fs::path real = fs::canonical(full, ec);
    // A call that works clears `ec`, so each step is skipped once one has failed, or the failure
    // would be lost. The folder is resolved as well: if it were reached through a link itself,
    // files inside it would seem to lie outside.
    fs::path root = ec ? fs::path() : fs::canonical(dataDir, ec);
    fs::path inside = ec ? fs::path() : real.lexically_relative(root);
    if (ec || inside.empty() || *inside.begin() == "..")
        from.Fail("expected a file inside the data folder, \"" + path + "\" links to \"" + real.string() +
                  "\" outside it");
    // A file far beyond any level is refused before it is read, not after it filled the memory.
    if (uintmax_t size = fs::file_size(full, ec); !ec && size > MaxJsonFileBytes)
        DataSite{path, ""}.Fail("expected a file of at most " + std::to_string(MaxJsonFileBytes >> 20) + " MB, got " +
                                std::to_string(size) + " bytes");
    // Binary, so that the parser gets the bytes as they are on disk, without line-end conversion.
    std::ifstream in(full, std::ios::binary);
    std::stringstream text;
    // An empty file sets the fail bit of `text`, not of `in`, and goes on to the parser, which
    // reports it. The check below catches a file that didn't open.
    text << in.rdbuf();
    if (!in) from.Fail("expected a readable file, can't read \"" + path + "\"");
    return ParseJsonText(text.str(), path);
}

namespace {

// The parser quotes the text it stopped at in single quotes ("last read: '...'"), however long.
std::string WithShortQuote(std::string what) {
    // Takes the first and the last quote, because the quoted text may contain quotes of its own.
    size_t open = what.find('\''), close = what.rfind('\'');
    if (open == std::string::npos || close <= open) return what;
    return what.substr(0, open + 1) + Excerpt(std::string_view(what).substr(open + 1, close - open - 1)) +
           what.substr(close);
}

// Where the first object or list deeper than the limit opens, by the same rules as the parser
// (strings with escapes, // and /* */ comments); "" when none does.
std::string NestingPlace(std::string_view text) {
    enum class In { Code, String, Escape, LineComment, BlockComment } state = In::Code;
    int depth = 0;
    size_t line = 1, column = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The zero past the end lets the tests below look one character ahead without a bounds
        // check.
        const char c = text[i], next = i + 1 < text.size() ? text[i + 1] : '\0';
        // Counted in whatever state the scan is, since block comments run over several lines.
        // Columns count bytes and start at 1.
        if (c == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
        switch (state) {
        // The depth goes up within the condition. Up to the limit that condition is false, and the
        // test for a closing bracket after it can't match the same character. With a limit of 3,
        // "[[[[" would be reported at column 4. Brackets in strings and comments don't count, as
        // they are met in other states.
        case In::Code:
            if (c == '"')
                state = In::String;
            else if (c == '/' && next == '/')
                state = In::LineComment;
            else if (c == '/' && next == '*')
                state = In::BlockComment, ++i, ++column;
            else if ((c == '[' || c == '{') && ++depth > MaxJsonNesting)
                return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
            else if ((c == ']' || c == '}') && depth > 0)
                --depth;
            break;
        case In::String: state = c == '\\' ? In::Escape : (c == '"' ? In::Code : In::String); break;
        case In::Escape: state = In::String; break;
        case In::LineComment:
            if (c == '\n' || c == '\r') state = In::Code;
            break;
        case In::BlockComment:
            if (c == '*' && next == '/') state = In::Code, ++i, ++column;
            break;
        }
    }
    // Unclosed brackets and strings end here too; they are for the parser to report.
    return "";
}

}  // namespace

// Checks size and depth itself, so text that didn't come through ReadJsonFile meets the same
// limits.
json ParseJsonText(std::string_view text, const std::string& file) {
    DataSite site{file, ""};
    if (text.size() > MaxJsonFileBytes)
        site.Fail("expected a file of at most " + std::to_string(MaxJsonFileBytes >> 20) + " MB, got " +
                  std::to_string(text.size()) + " bytes");
    // The depth is checked by one pass over the text before the parser sees it: the parser's own
    // per-value callback costs a rescan of the parent at every object's end, the square of a long list.
    if (std::string place = NestingPlace(text); !place.empty())
        site.Fail(place + "expected objects and lists nested at most " + std::to_string(MaxJsonNesting) + " deep");
    try {
        // The arguments are no callback, exceptions on, and comments ignored. NestingPlace has to
        // skip comments for the same reason.
        return json::parse(text, nullptr, true, true);
    } catch (const json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..."
        std::string what = WithShortQuote(WithoutPrefix(e.what()));
        // Cuts "parse error at " from the front, so the message starts with the position.
        auto at = what.find("line ");
        site.Fail(at == std::string::npos ? what : what.substr(at));
    } catch (const json::exception& e) {
        // A number beyond a double ("1e400") and the like: no position, but the file and the text.
        site.Fail(WithShortQuote(WithoutPrefix(e.what())));
    }
}

// ---- JsonFieldReader ----

const JsonFieldLayer* JsonFieldReader::LayerOf(std::string_view name) {
    // Asking for a field also records its name, even when no layer gives it; ReadInto needs the
    // full list to tell unknown keys. A visitor method that skipped this call would make its field
    // unknown. Require asks for a name a second time, hence the search first.
    if (std::find(_declared.begin(), _declared.end(), name) == _declared.end()) _declared.emplace_back(name);
    // From the last layer back: the first hit wins whole, and lists or objects from different
    // layers are not merged.
    for (auto it = _layers.rbegin(); it != _layers.rend(); ++it)
        if (FindIn(*it, name)) return &*it;
    return nullptr;
}

void JsonFieldReader::ReadInto(Serializable& target) {
    _declared.clear();
    _missing.reset();
    // The names must be collected before the unknown keys can be judged, so values are read first.
    // When a check below fails, the target has already taken the fields that were read.
    target.Fields(*this);
    // Goes through each layer, so a misspelt key in an override fails at its own place even when
    // the prefab itself is correct.
    for (auto& layer : _layers) {
        if (!layer.fields) continue;
        for (auto it = layer.fields->begin(); it != layer.fields->end(); ++it) {
            const std::string& key = it.key();
            if (_options.ignore.count(key)) continue;
            if (std::find(_declared.begin(), _declared.end(), key) != _declared.end()) continue;
            std::string known;
            for (auto& d : _declared) known += (known.empty() ? "" : ", ") + d;
            (layer.site / key)
                .Fail("unknown field \"" + key + "\" (known fields: " + (known.empty() ? "none" : known) + ")");
        }
    }
    // The object's own place: the first layer, where it is defined.
    if (_missing)
        (_layers.empty() ? DataSite{} : _layers.front().site)
            .Fail("expected the field \"" + *_missing + "\", which has no default");
}

void JsonFieldReader::Require(std::string_view name, Need need) {
    const JsonFieldLayer* layer = LayerOf(name);
    if (!layer) {
        // Reported after the unknown keys: a misspelt name is the likelier fault, and says more.
        if (!_missing) _missing = std::string(name);
        return;
    }
    // LayerOf has just found the name in this layer, so FindIn can't return null here.
    const json& value = *FindIn(*layer, name);
    // A null, [] or {} has no entries. Numbers and strings pass this test, as their kind is
    // checked in Value.
    if (need == Need::Entries && (value.is_null() || (value.is_structured() && value.empty())))
        (layer->site / name).Fail("expected at least one entry, got " + DescribeJson(value));
    // A null is the field left out, written down.
    if (value.is_null()) (layer->site / name).Fail("expected a value, which has no default, got null");
}

void JsonFieldReader::Value(std::string_view name, std::function<void(const json&)> read, std::function<json()> write) {
    const JsonFieldLayer* layer = LayerOf(name);
    if (!layer) return;
    const json& value = *FindIn(*layer, name);
    DataSite at = layer->site / name;
    // The member's present value, normally its default, tells which kind the field takes: a member
    // holding 1.5 accepts 2 but not true or "2".
    json current = write();
    if (!ScalarKindFits(current, value)) at.Fail("expected " + Expected(current) + ", got " + DescribeJson(value));
    try {
        read(value);
    } catch (const NestedDataError& e) {
        // A field at "/fields/range" with an inner failure at "/min" is reported at
        // "/fields/range/min". When this reader's site has no file either, Fail throws a nested
        // error again for the next level out.
        DataSite{at.file, at.path + e.place}.Fail(e.reason);
    } catch (const DataError&) {
        // Already carries its file and place; the handler below would wrap its finished message a
        // second time.
        throw;
    } catch (const std::exception& e) {
        at.Fail(Explain(e.what(), current, value));
    }
}

void JsonFieldReader::CheckReference(const JsonFieldLayer& layer, std::string_view name, bool list) const {
    const json& value = *FindIn(layer, name);
    DataSite at = layer.site / name;
    // Null stands for no reference, which is fine even where references are not allowed.
    if (value.is_null()) return;
    if (!_options.allowReferences)
        at.Fail("expected no object reference: a configuration asset lives outside the scene, got " +
                DescribeJson(value));
    if (!list) {
        if (!value.is_string()) at.Fail("expected an object path, got " + DescribeJson(value));
        return;
    }
    if (!value.is_array()) at.Fail("expected a list of object paths, got " + DescribeJson(value));
    for (size_t i = 0; i < value.size(); ++i)
        if (!value[i].is_string()) (at / i).Fail("expected an object path, got " + DescribeJson(value[i]));
}

// The assign callback stays unused here: the target may not exist yet while fields are read.
// JsonReferenceResolver calls it later.
void JsonFieldReader::Reference(std::string_view name, const std::type_info&, std::function<bool(GameObject&)>) {
    if (const JsonFieldLayer* layer = LayerOf(name)) CheckReference(*layer, name, false);
}

void JsonFieldReader::ReferenceList(std::string_view name, const std::type_info&, std::function<void()>,
                                    std::function<bool(GameObject&)>) {
    if (const JsonFieldLayer* layer = LayerOf(name)) CheckReference(*layer, name, true);
}

PrefabPtr JsonFieldReader::ReadLink(const JsonFieldLayer& layer, const json& value, const DataSite& at) const {
    // Lets an outer file switch off a link that the nested file gives.
    if (value.is_null()) return nullptr;
    if (!value.is_string()) at.Fail("expected a prefab file path, got " + DescribeJson(value));
    if (!layer.links) at.Fail("expected no prefab link here (nothing loads prefabs for this file)");
    // Goes through the resolver of the layer that gave the value, because the link belongs to the
    // file that wrote it.
    return layer.links(value.get<std::string>(), at);
}

void JsonFieldReader::PrefabLink(std::string_view name, std::function<void(PrefabPtr)> assign) {
    const JsonFieldLayer* layer = LayerOf(name);
    if (!layer) return;
    assign(ReadLink(*layer, *FindIn(*layer, name), layer->site / name));
}

// Returns null only when no layer gives the field, and `layer` and `at` are usable only otherwise.
// A JSON null is returned as a value; its size is 0, so the callers assign an empty list.
const json* JsonFieldReader::PrefabListValue(std::string_view name, const JsonFieldLayer*& layer, DataSite& at) {
    layer = LayerOf(name);
    if (!layer) return nullptr;
    const json& value = *FindIn(*layer, name);
    at = layer->site / name;
    if (!value.is_null() && !value.is_array())
        at.Fail("expected a list of prefab file paths, got " + DescribeJson(value));
    return &value;
}

void JsonFieldReader::PrefabList(std::string_view name, std::function<void(std::vector<PrefabPtr>)> assign) {
    const JsonFieldLayer* layer = nullptr;
    DataSite at;
    const json* value = PrefabListValue(name, layer, at);
    if (!value) return;
    std::vector<PrefabPtr> out;
    // A null entry becomes an empty pointer and keeps its slot, so later entries hold their index.
    // The member is assigned after the loop and stays untouched when an entry fails.
    for (size_t i = 0; i < value->size(); ++i) out.push_back(ReadLink(*layer, (*value)[i], at / i));
    assign(std::move(out));
}

void JsonFieldReader::DeferredPrefabList(std::string_view name,
                                         std::function<void(std::vector<DeferredPrefab>)> assign) {
    const JsonFieldLayer* layer = nullptr;
    DataSite at;
    const json* value = PrefabListValue(name, layer, at);
    if (!value) return;
    std::vector<DeferredPrefab> out;
    for (size_t i = 0; i < value->size(); ++i) {
        const json& entry = (*value)[i];
        // An entry that is no string, or that has nothing to load it, goes through ReadLink at
        // once, so its fault shows at load and not when the prefab is first asked for.
        if (!layer->deferLinks || !entry.is_string() || !layer->links) {
            out.emplace_back(ReadLink(*layer, entry, at / i));
            continue;
        }
        // The closure owns copies of the resolver, the path and the site, as it may run long after
        // the layers are gone. The site lets a late failure still name the list entry.
        out.emplace_back(entry.get<std::string>(), [links = layer->links, path = entry.get<std::string>(),
                                                    site = at / i] { return links(path, site); });
    }
    assign(std::move(out));
}

// ---- JsonReferenceResolver ----

const JsonFieldLayer* JsonReferenceResolver::LayerOf(std::string_view name) const {
    // Must choose the same layer as the reader, or the value resolved would not be the one that
    // was checked.
    for (auto it = _layers.rbegin(); it != _layers.rend(); ++it)
        if (FindIn(*it, name)) return &*it;
    return nullptr;
}

void JsonReferenceResolver::Resolve(const json& value, const DataSite& at, const std::type_info& type,
                                    const std::function<bool(GameObject&)>& assign) {
    // The callers pass strings only; get_ref would throw on another kind.
    const std::string& path = value.get_ref<const std::string&>();
    // Paths start at the object that holds the component: "." is that object and ".." its parent.
    GameObject* target = _self.Find(path);
    if (!target)
        at.Fail("expected a path to an object of this prefab, found nothing at \"" + path + "\" from \"" +
                _self.Path() + "\"");
    if (!assign(*target))
        at.Fail("expected an object with a " + ShortTypeName(type) + " component, \"" + target->Path() + "\" has none");
}

void JsonReferenceResolver::Reference(std::string_view name, const std::type_info& type,
                                      std::function<bool(GameObject&)> assign) {
    const JsonFieldLayer* layer = LayerOf(name);
    if (!layer) return;
    const json& value = *FindIn(*layer, name);
    // A null leaves the reference as the component was made with.
    if (value.is_string()) Resolve(value, layer->site / name, type, assign);
}

void JsonReferenceResolver::ReferenceList(std::string_view name, const std::type_info& type,
                                          std::function<void()> clear, std::function<bool(GameObject&)> append) {
    const JsonFieldLayer* layer = LayerOf(name);
    if (!layer) return;
    const json& value = *FindIn(*layer, name);
    // Cleared before the kind is looked at, so a null gives an empty list, and the entries replace
    // the old ones instead of joining them.
    clear();
    if (!value.is_array()) return;
    DataSite at = layer->site / name;
    for (size_t i = 0; i < value.size(); ++i)
        if (value[i].is_string()) Resolve(value[i], at / i, type, append);
}

}  // namespace Engine
