/*
 * Turns command-line text into bounded numbers and turns the outcome of a parse into an exit code.
 * The parsing functions return nothing for text they refuse, and the validators call those same
 * functions, so an option that passes its check also converts afterwards with the same bounds.
 * Parse runs last, over an app whose options are already set up, and converts the exceptions of
 * CLI11 into printed text and a code.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <iostream>

#include <fmt/format.h>

#include "platform/core/Excerpt.h"

namespace Varnik::App::CommandLine {

namespace {

// A value echoed in an error line stays short, however long it was.
std::string Quoted(const std::string& text) { return "\"" + Engine::Excerpt(text, 40) + "\""; }

// True for empty text as well, so callers that need at least one digit test for that themselves.
bool Digits(const std::string& text) { return text.find_first_not_of("0123456789") == std::string::npos; }

}  // namespace

std::optional<long long> ParseWhole(const std::string& text, long long min, long long max) {
    if (text.empty() || !Digits(text)) return std::nullopt;
    long long value = 0;
    // A run of digits too long for long long, such as 99999999999999999999, comes back as an error
    // here instead of wrapping into the range.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
    return value;
}

std::optional<double> ParseDecimal(const std::string& text, double min, double max) {
    // Without a point, substr(0, npos) takes the whole text. "5." fails on its empty fraction,
    // ".5" on its empty whole part, and "1.2.3" because the fraction "2.3" holds a second point.
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point),
                      fraction = point == std::string::npos ? "" : text.substr(point + 1);
    if (!Digits(whole) || !Digits(fraction) || whole.empty() || (point != std::string::npos && fraction.empty()))
        return std::nullopt;
    // Digits and one point only: strtod reads all of it (the programs keep the "C" locale).
    const double value = std::strtod(text.c_str(), nullptr);
    if (!(value >= min && value <= max)) return std::nullopt;
    return value;
}

std::optional<std::pair<int, int>> ParseSize(const std::string& text, long long min, long long max) {
    // Splits at the first x, so "1x2x3" fails on "2x3" and "720x" on its empty height.
    const size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto w = ParseWhole(text.substr(0, x), min, max);
    auto h = ParseWhole(text.substr(x + 1), min, max);
    if (!w || !h) return std::nullopt;
    // The casts keep the value only while min and max themselves fit an int.
    return std::pair<int, int>(static_cast<int>(*w), static_cast<int>(*h));
}

CLI::Validator WholeNumber(long long min, long long max) {
    // An empty string tells CLI11 the value is accepted; other text is the error. The bounds are
    // captured by value because the validator outlives this call.
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            if (ParseWhole(text, min, max)) return {};
            return "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", got " +
                   Quoted(text);
        },
        "");
}

CLI::Validator Decimal(double min, double max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            if (ParseDecimal(text, min, max)) return {};
            return fmt::format("expected a number from {} to {}, got ", min, max) + Quoted(text);
        },
        "");
}

CLI::Validator Size(long long min, long long max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            if (ParseSize(text, min, max)) return {};
            return fmt::format("expected a size like 720x1280 ({} to {} each), got ", min, max) + Quoted(text);
        },
        "");
}

CLI::Validator NonEmpty() {
    return CLI::Validator(
        [](std::string& text) -> std::string { return text.empty() ? "expected a value, got an empty one" : ""; }, "");
}

std::optional<int> Parse(CLI::App& app, int argc, const char* const* argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {  // a subcommand's --help and kin
            std::cout << app.help();
            return 0;
        }
        std::string what = e.what();
        while (!what.empty() && (what.back() == '\n' || what.back() == ' ')) what.pop_back();
        // Inner line breaks become spaces, which keeps the error on one line.
        for (auto& c : what)
            if (c == '\n') c = ' ';
        // CLI11 quotes what it was given, however long (an unknown option of 100 KB).
        std::cerr << app.get_name() << ": " << Engine::Excerpt(what, 100) << " (see --help)\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace Varnik::App::CommandLine
