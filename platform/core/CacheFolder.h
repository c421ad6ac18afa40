#pragma once
#include <cstdint>
#include <filesystem>

namespace Engine {

// The game's folder for what it can make again: $XDG_CACHE_HOME/varnik, else ~/.cache/varnik;
// empty when neither variable is set.
std::filesystem::path CacheFolder();

// The running program file as it is now (its size, time and inode): a rebuild changes it, so
// anything cached under it is made again by a new build. The file that was executed rather than
// /proc/self/exe, which names the tool a program runs under (valgrind). 0 where the program file
// cannot be told (then nothing is cached by it).
uint64_t ProgramIdentity();

}  // namespace Engine
