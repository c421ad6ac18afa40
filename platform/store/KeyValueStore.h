#pragma once
#include <string>

namespace Engine {

// The persisted key-value store of ints, floats and strings, with read defaults.
// A read of a missing key, or of a key holding another type, returns the default.
class IKeyValueStore {
public:
    virtual ~IKeyValueStore() = default;
    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // A quiet moment (a level's end): a store that keeps a journal folds it into the file here, so
    // that the journal stays small. Skipping it loses nothing.
    virtual void Checkpoint() {}
    // Changes made between BeginBatch and the matching EndBatch reach the file together, in one
    // write: all of them or, when that write fails, none (kept to be written later, as any failed
    // write is). Batches nest; the outermost one writes. A store without a file has nothing to do.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}
};

// A batch for as long as it lives (see IKeyValueStore::BeginBatch); a null store is no batch.
class KeyValueBatch {
public:
    explicit KeyValueBatch(IKeyValueStore* store) : _store(store) {
        if (_store) _store->BeginBatch();
    }
    ~KeyValueBatch() {
        if (_store) _store->EndBatch();
    }
    KeyValueBatch(const KeyValueBatch&) = delete;
    KeyValueBatch& operator=(const KeyValueBatch&) = delete;

private:
    IKeyValueStore* _store;
};

}  // namespace Engine
