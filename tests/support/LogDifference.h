#pragma once
#include <string>
#include <vector>

namespace Varnik::Testing {

// Empty when the two logs are equal, else where they first part and what each says there.
inline std::string FirstDifference(const std::vector<std::string>& a, const char* nameA,
                                   const std::vector<std::string>& b, const char* nameB) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    if (i == a.size() && i == b.size()) return {};
    auto at = [i](const std::vector<std::string>& log) { return i < log.size() ? log[i] : std::string("(end)"); };
    return "first difference at line " + std::to_string(i) + " of " + std::to_string(a.size()) + " (" + nameA +
           ") and " + std::to_string(b.size()) + " (" + nameB + "):\n  " + nameA + ": " + at(a) + "\n  " + nameB +
           ": " + at(b);
}

}  // namespace Varnik::Testing
