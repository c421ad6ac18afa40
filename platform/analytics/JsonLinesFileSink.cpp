#include "platform/analytics/JsonLinesFileSink.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"

namespace Engine::Analytics {

JsonLinesFileSink::JsonLinesFileSink(std::filesystem::path path)
    : _path(std::move(path)), _file(std::fopen(_path.c_str(), "a")) {
    if (!_file) throw DataError(fmt::format("cannot open analytics file {}: {}", _path.string(), std::strerror(errno)));
}

void JsonLinesFileSink::ProgressionEvent(ProgressionStatus status, const std::string& name, int score) {
    nlohmann::ordered_json line{
        {"event", "progression"}, {"status", ToString(status)}, {"name", name}, {"score", score}};
    WriteLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonLinesFileSink::DesignEvent(const std::string& name, float value) {
    // Through the float's shortest text, so 0.1f is written as 0.1 and not as 0.10000000149011612.
    double shortest = std::stod(fmt::format("{}", value));
    nlohmann::ordered_json line{{"event", "design"}, {"name", name}, {"value", shortest}};
    WriteLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Analytics must never stop the game: a failed write is reported once and the run goes on.
void JsonLinesFileSink::WriteLine(const std::string& line) {
    bool ok = std::fputs(line.c_str(), _file.get()) >= 0 && std::fputc('\n', _file.get()) != EOF &&
              std::fflush(_file.get()) == 0;
    if (!ok && !_writeFailed) {
        _writeFailed = true;
        std::cerr << "varnik: cannot write analytics file " << _path.string() << ": " << std::strerror(errno)
                  << std::endl;
    }
}

}  // namespace Engine::Analytics
