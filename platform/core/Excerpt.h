#pragma once
#include <string>
#include <string_view>

namespace Engine {

// A piece of outside text quoted in a message (a key from a data file, SQLite's report): one line,
// cut to about `limit` bytes (never inside a UTF-8 character), with "..." where it was cut.
std::string Excerpt(std::string_view text, size_t limit = 80);

// A whole error line as the program prints it: newlines flattened, every double-quoted run cut
// like an Excerpt, and the line as a whole kept to a few hundred bytes, whatever was thrown.
std::string MessageLine(std::string_view text);

}  // namespace Engine
