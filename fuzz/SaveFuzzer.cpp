// Opens a save whose file holds arbitrary bytes (and, for inputs that ask for it, a -wal beside
// it). The store must either open (a damaged database of ours moved aside with one line, then a
// fresh store) or refuse with one line and leave the file as it was; an opened store must keep a
// write across a reopen. Anything else (a crash, a sanitizer report, another exception, a file
// that is not ours changed) is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/store/SqliteKeyValueStore.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Finding(const std::string& what) {
    std::fprintf(stderr, "finding: %s\n", what.c_str());
    std::abort();
}

// A folder of this process's own, in memory where the machine has one: files come and go per run.
// Never freed: the exit handler that removes it runs after the static objects are gone.
const fs::path& Folder() {
    static const fs::path& folder = *new fs::path([] {
        fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path dir = base / ("varnik-fuzz-save-" + std::to_string(getpid()));
        fs::create_directories(dir);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(Folder(), ignored);
        });
        return dir;
    }());
    return folder;
}

void Write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void CheckLine(const std::string& line) {
    if (line.find('\n') != std::string::npos) Finding("a message over several lines: " + line);
    if (line.size() > 1000) Finding("a message of " + std::to_string(line.size()) + " bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const auto& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path());
    const fs::path file = Folder() / "save.db";
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // An odd first byte splits the input: the second half is the journal of the first.
    std::string wal;
    if (!bytes.empty() && (bytes[0] & 1) && bytes.size() > 2) {
        wal = bytes.substr(bytes.size() / 2);
        bytes.resize(bytes.size() / 2);
        Write(fs::path(file.string() + "-wal"), wal);
    }
    Write(file, bytes);

    std::vector<std::string> lines;
    auto warn = [&](const std::string& line) { lines.push_back(line); };
    try {
        {
            Engine::SqliteKeyValueStore store(file, warn);
            (void)store.GetInt("MONEY");
            (void)store.GetString("NAME");
            store.SetInt("MONEY", 7);
            store.SetString("NAME", "fuzz");
            store.DeleteKey("LEVELINDEX");
            store.Checkpoint();
        }
        Engine::SqliteKeyValueStore again(file, warn);
        if (again.GetInt("MONEY") != 7 || again.GetString("NAME") != "fuzz") Finding("a write lost across a reopen");
        if (lines.size() > 1) Finding("more than one warning: " + lines.back());
        if (again.Unsaved()) Finding("writes failed on a good disk");
    } catch (const Engine::DataError& error) {
        const std::string what = error.what();
        CheckLine(what);
        if (what.find("left it untouched") != std::string::npos && Read(file) != bytes)
            Finding("a file that is not ours was changed");
    } catch (const std::exception& error) {
        Finding(std::string("not a DataError: ") + error.what());
    }
    for (const std::string& line : lines) CheckLine(line);
    return 0;
}
