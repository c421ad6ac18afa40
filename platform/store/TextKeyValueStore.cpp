/*
 * Keeps every entry in memory as a typed variant and mirrors changes to a text storage, one tagged
 * string per key. The constructor decodes all that the storage holds, and reads are then answered
 * from memory alone. A change updates the memory first and queues its key; the queue is written at
 * once, or when the outermost batch ends. A key whose write fails stays queued, so the next flush
 * tries it again.
 */
#include "platform/store/TextKeyValueStore.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace Engine {

TextKeyValueStore::TextKeyValueStore(ITextStorage& storage) : _storage(storage) {
    for (auto& [name, text] : _storage.LoadAll()) _entries.emplace(name, Decode(text));
}

std::string TextKeyValueStore::Encode(const Entry& entry) {
    if (const int* i = std::get_if<int>(&entry)) return "i:" + std::to_string(*i);
    if (const float* f = std::get_if<float>(&entry)) {
        // Nine significant digits give back the same float.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "f:%.9g", double(*f));
        return buffer;
    }
    if (const std::string* s = std::get_if<std::string>(&entry)) return "s:" + *s;
    return "";
}

TextKeyValueStore::Entry TextKeyValueStore::Decode(const std::string& text) {
    // The tag is at index 0, the colon at 1 and the payload from 2, so "s:" is a valid empty
    // string.
    if (text.size() < 2 || text[1] != ':') return std::monostate{};
    const char* first = text.data() + 2;
    const char* last = text.data() + text.size();
    switch (text[0]) {
    case 'i': {
        int value = 0;
        auto [end, error] = std::from_chars(first, last, value);
        // The whole payload must be a number that fits an int: "i:12x" stops at the x and
        // "i:99999999999" is out of range, so both become monostate.
        if (error != std::errc() || end != last || first == last) return std::monostate{};
        return value;
    }
    case 'f': {
        // strtof rather than from_chars: the browser's libc++ has no floating-point from_chars.
        const std::string digits(first, last);
        char* end = nullptr;
        const float value = std::strtof(digits.c_str(), &end);
        if (digits.empty() || end != digits.c_str() + digits.size()) return std::monostate{};
        return value;
    }
    case 's': return std::string(first, last);
    default: return std::monostate{};
    }
}

template <class T>
T TextKeyValueStore::Read(const std::string& key, const T& defaultValue) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return defaultValue;
    // An entry of another type gives the default, with no conversion: GetFloat on a stored int
    // returns defaultValue, though HasKey is true.
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
}

int TextKeyValueStore::GetInt(const std::string& key, int defaultValue) const { return Read(key, defaultValue); }

float TextKeyValueStore::GetFloat(const std::string& key, float defaultValue) const { return Read(key, defaultValue); }

std::string TextKeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Read(key, defaultValue);
}

void TextKeyValueStore::Set(const std::string& key, Entry entry) {
    _entries[key] = std::move(entry);
    _unsaved.insert(key);
    if (_batch == 0) WriteUnsaved();
}

void TextKeyValueStore::EndBatch() {
    // Only the end of the outermost batch writes; an EndBatch without an open batch does nothing.
    if (_batch > 0 && --_batch == 0) WriteUnsaved();
}

void TextKeyValueStore::SetInt(const std::string& key, int value) { Set(key, value); }

void TextKeyValueStore::SetFloat(const std::string& key, float value) { Set(key, value); }

void TextKeyValueStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool TextKeyValueStore::HasKey(const std::string& key) const { return _entries.contains(key); }

void TextKeyValueStore::DeleteKey(const std::string& key) {
    _entries.erase(key);
    // A queued key with no entry left tells WriteUnsaved to remove it from the storage.
    _unsaved.insert(key);
    if (_batch == 0) WriteUnsaved();
}

void TextKeyValueStore::DeleteAll() {
    // Everything the storage holds goes, including entries only it still has.
    for (auto& [name, text] : _storage.LoadAll()) _unsaved.insert(name);
    // Keys must be queued before the clear, which would lose them.
    for (auto& [key, entry] : _entries) _unsaved.insert(key);
    _entries.clear();
    if (_batch == 0) WriteUnsaved();
}

bool TextKeyValueStore::WriteUnsaved() {
    for (auto it = _unsaved.begin(); it != _unsaved.end();) {
        auto entry = _entries.find(*it);
        const bool written =
            entry == _entries.end() ? _storage.Remove(*it) : _storage.Write(*it, Encode(entry->second));
        // Stops at the first failure: keys already written have left the queue, while this one and
        // the rest remain.
        if (!written) {
            _failing = true;
            return false;
        }
        it = _unsaved.erase(it);
    }
    _failing = false;
    return true;
}

}  // namespace Engine
