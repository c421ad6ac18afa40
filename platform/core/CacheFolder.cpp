/*
 * Picks the cache folder from the environment and folds the program file's stat fields into one
 * number.
 */
#include "platform/core/CacheFolder.h"

#include <sys/stat.h>
#ifdef __linux__
#include <sys/auxv.h>
#endif

#include <cstdlib>

namespace Engine {

namespace fs = std::filesystem;

namespace {
// Shifting the seed in makes the order of the values count.
uint64_t Mix(uint64_t seed, uint64_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}
}  // namespace

fs::path CacheFolder() {
    // XDG asks to ignore a relative XDG_CACHE_HOME.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "varnik";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".cache" / "varnik";
    return {};
}

uint64_t ProgramIdentity() {
#ifdef __linux__
    struct stat st {};
    const char* executed = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    // A relative start path may stop resolving once the working directory changes; /proc/self/exe
    // then stands in.
    if ((!executed || ::stat(executed, &st) != 0) && ::stat("/proc/self/exe", &st) != 0) return 0;
    uint64_t h = Mix(uint64_t(st.st_size), uint64_t(st.st_ino));
    h = Mix(h, uint64_t(st.st_mtim.tv_sec));
    // The lowest bit is set so that a real identity never equals the 0 that means failure.
    return Mix(h, uint64_t(st.st_mtim.tv_nsec)) | 1;
#else
    return 0;
#endif
}

}  // namespace Engine
