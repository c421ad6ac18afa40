#pragma once
#include <stdexcept>
#include <string>

namespace Engine {

// Misuse and missing configuration; carries the exact message the game reports.
class InvalidOperationException : public std::runtime_error {
public:
    explicit InvalidOperationException(const std::string& message) : std::runtime_error(message) {}
};

// A bad data file: the message names the file, the place in it and what was expected.
class DataError : public std::runtime_error {
public:
    explicit DataError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Engine
