// The heavy headers nearly every source of ours parses, compiled once per target (see
// varnik_precompile in CMakeLists.txt). Only third-party and standard headers live here, so a
// change to our own code never rebuilds it; every source still includes what it uses.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>
#include <nlohmann/json.hpp>
