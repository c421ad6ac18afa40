/*
 * Reduces a data folder and the running program to one hash key, and keeps recent keys in a small
 * text file. The constructor loads the stored keys, Knows searches them in memory, and Remember
 * appends one and rewrites the whole file. An empty key stands for a folder or program that could
 * not be read: Knows answers false for it and Remember ignores it.
 */
#include "platform/scene/CheckedDataMemo.h"

#include "platform/core/CacheFolder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string_view>

namespace Engine {

namespace fs = std::filesystem;

namespace {

// Bumped when what the check covers changes in a way the program's identity would not show.
constexpr const char* MemoVersion = "checked-data 1";

// The running seed is shifted into the sum, so the result depends on the order in which values are
// mixed in.
uint64_t Mix(uint64_t seed, uint64_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

uint64_t HashText(std::string_view text) { return std::hash<std::string_view>{}(text); }

}  // namespace

fs::path CheckedDataMemo::DefaultPath() {
    const fs::path folder = CacheFolder();
    return folder.empty() ? folder : folder / "checked-data";
}

std::string CheckedDataMemo::FolderKey(const fs::path& dataDir) {
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(dataDir, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error)) files.push_back(it->path());
    if (error) return {};
    // Directory iteration has no specified order; unsorted, the same folder could give different
    // keys.
    std::sort(files.begin(), files.end());
    const uint64_t program = ProgramIdentity();
    if (program == 0) return {};
    uint64_t h = Mix(HashText(MemoVersion), program);
    std::string bytes;
    for (const fs::path& file : files) {
        std::FILE* in = std::fopen(file.c_str(), "rb");
        if (!in) return {};
        bytes.clear();
        char chunk[1 << 14];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.append(chunk, n);
        const bool failed = std::ferror(in) != 0;
        std::fclose(in);
        if (failed) return {};
        // The path is taken relative to the folder, so moving the whole folder does not alter what
        // is hashed, while renaming a file does.
        h = Mix(h, HashText(file.lexically_relative(dataDir).generic_string()));
        h = Mix(h, HashText(bytes));
    }
    // Sixteen hex digits for 64 bits, plus the terminating zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

CheckedDataMemo::CheckedDataMemo(fs::path file) : _file(std::move(file)) {
    if (_file.empty()) return;
    std::ifstream in(_file);
    std::string line;
    // A file with another version line counts as empty, and the next Remember overwrites it.
    if (!std::getline(in, line) || line != MemoVersion) return;
    while (std::getline(in, line) && _keys.size() < KeptKeys)
        if (!line.empty()) _keys.push_back(line);
}

bool CheckedDataMemo::Knows(const std::string& key) const {
    return !key.empty() && std::find(_keys.begin(), _keys.end(), key) != _keys.end();
}

void CheckedDataMemo::Remember(const std::string& key) {
    if (key.empty() || _file.empty() || Knows(key)) return;
    _keys.push_back(key);
    // With KeptKeys at 8, a ninth key pushes out the one at the front, the oldest.
    if (_keys.size() > KeptKeys) _keys.erase(_keys.begin(), _keys.end() - KeptKeys);
    std::error_code error;
    fs::create_directories(_file.parent_path(), error);
    const fs::path temporary = _file.string() + "." + std::to_string(::getpid());
    {
        // The stream lives only in this block, so it is closed before the rename below.
        std::ofstream out(temporary, std::ios::trunc);
        out << MemoVersion << "\n";
        for (const std::string& k : _keys) out << k << "\n";
        if (!out) {
            fs::remove(temporary, error);
            return;
        }
    }
    fs::rename(temporary, _file, error);
    if (error) fs::remove(temporary, error);
}

}  // namespace Engine
