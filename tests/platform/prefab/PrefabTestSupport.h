/*
 * Gives tests a private folder on disk: the constructor makes it, Write fills it, Path hands its
 * location on, and the destructor deletes it.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace PrefabTests {

// A data folder of its own under /tmp, removed afterwards.
class TempDataDir {
public:
    TempDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "varnik-data-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, hence the mutable buffer; on failure
        // the path stays empty.
        _path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDataDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    const std::string& Path() const { return _path; }

    void Write(const std::string& file, const std::string& text) const {
        auto full = std::filesystem::path(_path) / file;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full) << text;
    }
    void Write(const std::map<std::string, std::string>& files) const {
        for (auto& [file, text] : files) Write(file, text);
    }

private:
    std::string _path;
};

}  // namespace PrefabTests
