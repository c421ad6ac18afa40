#include "platform/backend/web/LocalStorage.h"

#include <emscripten.h>

#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

namespace {

// Texts cross as (pointer, length) pairs of UTF-8, so a zero byte inside one survives.
EM_JS(char*, varnik_storage_dump, (const char* prefix, int prefixLength), {
    const want = UTF8ArrayToString(HEAPU8, prefix, prefixLength);
    const entries = [];
    try {
        for (var i = 0; i < localStorage.length; ++i) {
            const name = localStorage.key(i);
            // The prefix is cut off, so with "varnik/" the entry "varnik/a" is listed as "a", the
            // name Write was given.
            if (name !== null && name.startsWith(want)) entries.push([name.substring(want.length), localStorage.getItem(name)]);
        }
    } catch (e) {
        // Storage switched off: nothing saved.
    }
    const text = JSON.stringify(entries);
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(int, varnik_storage_write, (const char* name, int nameLength, const char* text, int textLength), {
    const decode = (p, n) => new TextDecoder().decode(HEAPU8.subarray(p, p + n));
    try {
        localStorage.setItem(decode(name, nameLength), decode(text, textLength));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, varnik_storage_remove, (const char* name, int nameLength), {
    try {
        // Removing a name that is not stored does not throw, so it counts as success.
        localStorage.removeItem(new TextDecoder().decode(HEAPU8.subarray(name, name + nameLength)));
        return 1;
    } catch (e) {
        return 0;
    }
});

}  // namespace

namespace Engine::Web {

std::map<std::string, std::string> LocalStorage::LoadAll() const {
    char* raw = varnik_storage_dump(_prefix.data(), int(_prefix.size()));
    const std::string json(raw);
    std::free(raw);
    std::map<std::string, std::string> entries;
    // [["name","text"],...]; a dump that does not parse is an empty save.
    // Parsed as a view, like every JSON text of the game: one parser in the program, not one per input type.
    const auto pairs = nlohmann::json::parse(std::string_view(json), nullptr, false);
    if (pairs.is_array())
        for (const auto& pair : pairs)
            if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
                entries[pair[0].get<std::string>()] = pair[1].get<std::string>();
    return entries;
}

bool LocalStorage::Write(const std::string& name, const std::string& text) {
    const std::string full = _prefix + name;
    return varnik_storage_write(full.data(), int(full.size()), text.data(), int(text.size())) != 0;
}

bool LocalStorage::Remove(const std::string& name) {
    const std::string full = _prefix + name;
    return varnik_storage_remove(full.data(), int(full.size())) != 0;
}

}  // namespace Engine::Web
