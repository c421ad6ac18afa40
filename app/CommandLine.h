#pragma once
#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <utility>

// What the programs' command lines share (the game, the benches): numbers read one strict way,
// validators that say what they expected, and one parse that prints --help or one error line.
namespace Varnik::App::CommandLine {

// Decimal digits only, so "0x10", "+5", " 5" and "" are mistakes, not numbers.
std::optional<long long> ParseWhole(const std::string& text, long long min, long long max);
// Digits with at most one point ("0.75", "1"), so "1e-1", "-0.5" and "nan" are mistakes as well.
std::optional<double> ParseDecimal(const std::string& text, double min, double max);
// "720x1280": two whole numbers, each from min to max.
std::optional<std::pair<int, int>> ParseSize(const std::string& text, long long min, long long max);

CLI::Validator WholeNumber(long long min, long long max);
CLI::Validator Decimal(double min, double max);
CLI::Validator Size(long long min, long long max);
CLI::Validator NonEmpty();

// Parses `app`. Returns nothing when the program goes on, or its exit code: 0 once --help is
// printed, 2 after one line on stderr ("program: what (see --help)").
std::optional<int> Parse(CLI::App& app, int argc, const char* const* argv);

}  // namespace Varnik::App::CommandLine
