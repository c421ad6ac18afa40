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

// A fault inside a value that its reader saw without knowing the file (a configuration written
// inline in another's field): `place` is the JSON path inside that value. The reader of the
// enclosing field puts the file and its own path in front, so the line names the whole place.
class NestedDataError : public DataError {
public:
    NestedDataError(std::string place, std::string reason)
        : DataError(place.empty() ? reason : place + ": " + reason),
          place(std::move(place)),
          reason(std::move(reason)) {}

    std::string place;
    std::string reason;
};

}  // namespace Engine
