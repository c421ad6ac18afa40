/*
 * Serves reads and writes from one in-memory map. The getters share Read, which takes the wanted
 * type from the default passed in; a setter replaces the whole entry, so a key holds one type at a
 * time.
 */
#include "platform/store/MemoryKeyValueStore.h"

namespace Engine {

namespace {

// An entry of another type reads as the default, as the SQLite store does.
template <class T, class Map>
T Read(const Map& entries, const std::string& key, const T& defaultValue) {
    auto it = entries.find(key);
    if (it == entries.end()) return defaultValue;
    // Null when the entry holds another type; numbers are not converted, so after SetInt("a", 3)
    // GetFloat("a", 1.0f) returns 1.0f.
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
}

}  // namespace

int MemoryKeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    return Read(_entries, key, defaultValue);
}

float MemoryKeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    return Read(_entries, key, defaultValue);
}

std::string MemoryKeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Read(_entries, key, defaultValue);
}

void MemoryKeyValueStore::SetInt(const std::string& key, int value) { _entries[key] = value; }

void MemoryKeyValueStore::SetFloat(const std::string& key, float value) { _entries[key] = value; }

void MemoryKeyValueStore::SetString(const std::string& key, const std::string& value) { _entries[key] = value; }

// Ignores the entry's type, so a getter may still return its default for a key reported here.
bool MemoryKeyValueStore::HasKey(const std::string& key) const { return _entries.contains(key); }

void MemoryKeyValueStore::DeleteKey(const std::string& key) { _entries.erase(key); }

void MemoryKeyValueStore::DeleteAll() { _entries.clear(); }

}  // namespace Engine
