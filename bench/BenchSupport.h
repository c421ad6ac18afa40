#pragma once
// Small things the bench programs share.
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace VarnikBench {

// The levels the game ships, as its level list names them.
inline int ShippedLevelCount(const std::string& dataDir) {
    std::ifstream in(dataDir + "/config/levels_storage.json");
    const auto j = nlohmann::json::parse(in, nullptr, false);
    return j.is_object() && j.contains("_levels") ? static_cast<int>(j["_levels"].size()) : 0;
}

// Ctrl-C or a kill ends a long bench at once, with the usual exit code, whatever it is doing.
inline void EndAtOnceOnSignals() {
    const auto end = [](int signal) { _exit(128 + signal); };
    std::signal(SIGINT, end);
    std::signal(SIGTERM, end);
}

}  // namespace VarnikBench
