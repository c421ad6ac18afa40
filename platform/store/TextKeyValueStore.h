#pragma once
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>

#include "platform/store/KeyValueStore.h"

namespace Engine {

// Where a TextKeyValueStore keeps its entries: named texts, as a browser's localStorage holds them.
// A write or removal that fails (the storage is full or switched off) returns false.
class ITextStorage {
public:
    virtual ~ITextStorage() = default;
    // Every entry there is (of this game: a storage shared with others lists only ours).
    virtual std::map<std::string, std::string> LoadAll() const = 0;
    virtual bool Write(const std::string& name, const std::string& text) = 0;
    virtual bool Remove(const std::string& name) = 0;
};

// The save as texts: an int, float or string entry is the text "i:42", "f:0.5" or "s:words" under
// its key. Reads come from a copy loaded at open and kept in step with every write. A write that
// fails costs no progress, as in the SQLite store: the copy keeps the value, Unsaved() says so, and
// every later change (or Checkpoint) tries again to write everything that is missing.
class TextKeyValueStore : public IKeyValueStore {
public:
    explicit TextKeyValueStore(ITextStorage& storage);

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Checkpoint() override {
        if (_batch == 0) WriteUnsaved();
    }
    void BeginBatch() override { ++_batch; }
    void EndBatch() override;

    // True while changes are kept in memory only, because the last write failed.
    bool Unsaved() const { return _failing; }

    // The text an entry is kept as, and back; a text of none of the three forms reads as nothing
    // (it still counts for HasKey, like a foreign row in the SQLite save).
    using Entry = std::variant<std::monostate, int, float, std::string>;
    static std::string Encode(const Entry& entry);
    static Entry Decode(const std::string& text);

private:
    void Set(const std::string& key, Entry entry);
    bool WriteUnsaved();
    template <class T>
    T Read(const std::string& key, const T& defaultValue) const;

    ITextStorage& _storage;
    std::unordered_map<std::string, Entry> _entries;
    std::set<std::string> _unsaved;  // keys to write, or to remove when no entry is left
    bool _failing = false;
    int _batch = 0;  // open batches: writes wait for the last one to end
};

}  // namespace Engine
