/*
 * Turns text of any length into one bounded line for messages. Both public functions flatten line
 * breaks to spaces and finish in Cut, which shortens the line and appends the dots; MessageLine
 * first sends each closed quotation through Excerpt, so one long quoted value cannot use up the
 * whole line.
 */
#include "platform/core/Excerpt.h"

#include <algorithm>

namespace Engine {

namespace {

// The longest prefix of `text` of at most `limit` bytes that ends on a character boundary.
size_t CutPoint(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text.size();
    // UTF-8 continuation bytes look like 10xxxxxx. With limit 80 and a two-byte character at bytes
    // 79 and 80, text[80] is a continuation, so the cut moves back to 79.
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

std::string Cut(std::string_view text, size_t limit) {
    if (text.size() <= limit) return std::string(text);
    return std::string(text.substr(0, CutPoint(text, limit))) + "...";
}

}  // namespace

std::string Excerpt(std::string_view text, size_t limit) {
    std::string line;
    line.reserve(std::min(text.size(), limit + 8));
    for (char c : text) {
        // The line may grow one byte past the limit, which is how Cut knows that something was
        // left out.
        if (line.size() > limit) break;
        line += (c == '\n' || c == '\r') ? ' ' : c;
    }
    return Cut(line, limit);
}

std::string MessageLine(std::string_view text) {
    constexpr size_t quotedLimit = 80, lineLimit = 600;
    std::string line;
    for (size_t i = 0; i < text.size() && line.size() <= lineLimit;) {
        if (text[i] != '"') {
            char c = text[i++];
            line += (c == '\n' || c == '\r') ? ' ' : c;
            continue;
        }
        size_t close = text.find('"', i + 1);
        if (close == std::string_view::npos) {  // a lone quote mark, not a quotation
            line += text[i++];
            continue;
        }
        line += '"' + Excerpt(text.substr(i + 1, close - i - 1), quotedLimit) + '"';
        i = close + 1;
    }
    return Cut(line, lineLimit);
}

}  // namespace Engine
