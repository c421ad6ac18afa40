#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

// Remembers the data folders that passed the full load check, so that the next start with the
// same data and the same program can skip the trial builds. A folder's key covers every file's
// path and bytes and the program file itself (its size, time and inode), so any change to
// either checks everything again. The keys live in one small file (the few most recent ones);
// a memo that cannot be read or written is simply empty: the check then runs as if for the
// first time.
class CheckedDataMemo {
public:
    // $XDG_CACHE_HOME/varnik/checked-data, else ~/.cache/varnik/checked-data; empty when
    // neither variable is set.
    static std::filesystem::path DefaultPath();
    // The key of `dataDir` as it is now, for the running program; empty when the folder cannot be
    // read or the program file cannot be told (then nothing is trusted).
    static std::string FolderKey(const std::filesystem::path& dataDir);

    explicit CheckedDataMemo(std::filesystem::path file);

    bool Knows(const std::string& key) const;
    // Adds `key` and writes the file (through a temporary one, so another process never reads
    // half of it); errors are ignored.
    void Remember(const std::string& key);

    static constexpr size_t KeptKeys = 8;

private:
    std::filesystem::path _file;
    std::vector<std::string> _keys;  // oldest first
};

}  // namespace Engine
