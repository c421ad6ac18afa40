#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace VarnikTest {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `prefix` + the game binary with `args` in a shell, capturing both streams into `dir`.
inline Outcome RunGame(const std::string& args, const std::filesystem::path& dir, const std::string& prefix = "") {
    const auto out = dir / "stdout.txt", err = dir / "stderr.txt";
    const std::string command =
        prefix + std::string(VARNIK_BINARY) + " " + args + " >" + out.string() + " 2>" + err.string();
    const int status = std::system(command.c_str());
    auto slurp = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
}

// A fresh folder under the temp directory, removed with everything in it.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() / ("varnik-test-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

}  // namespace VarnikTest
