/*
 * Implements the key-value interface on a hash map that lives as long as the object; Checkpoint
 * keeps its inherited empty body, as there is no journal to fold.
 */
#pragma once
#include <string>
#include <unordered_map>
#include <variant>

#include "platform/store/KeyValueStore.h"

namespace Engine {

// The store for tests and headless runs: typed entries in memory, nothing persisted.
class MemoryKeyValueStore : public IKeyValueStore {
public:
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

private:
    // The type held for a key is that of its last Set call, and a getter of another type does not
    // see the value.
    std::unordered_map<std::string, std::variant<int, float, std::string>> _entries;
};

}  // namespace Engine
