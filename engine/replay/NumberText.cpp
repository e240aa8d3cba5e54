/*
 * Turns numbers into text and back for scripts and recordings through std::to_chars and
 * std::from_chars, which ignore the locale and give the shortest text that reads back as the same
 * value. The overloads only pick the type for two templates that do the work.
 */
#include "engine/replay/NumberText.h"

#include <charconv>
#include <system_error>

namespace zorblent {

namespace {

template <typename T>
void AppendWithToChars(std::string& out, T value) {
    char buffer[40];
    // Forty characters hold any of the types used here: the longest shortest form of a double
    // takes 24.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec == std::errc()) out.append(buffer, end);
}

template <typename T>
bool ParseWithFromChars(std::string_view text, T* value) {
    if (text.empty()) return false;
    // from_chars takes no leading '+'; scripts may write one.
    if (text.front() == '+' && text.size() > 1 && text[1] != '-') text.remove_prefix(1);
    T parsed{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text must be used up, so "12x" fails; on failure the caller's value stays as it
    // was.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    *value = parsed;
    return true;
}

}  // namespace

void AppendNumber(std::string& out, float value) {
    AppendWithToChars(out, value);
}
void AppendNumber(std::string& out, double value) {
    AppendWithToChars(out, value);
}
void AppendNumber(std::string& out, std::int64_t value) {
    AppendWithToChars(out, value);
}

bool ParseNumber(std::string_view text, float* value) {
    return ParseWithFromChars(text, value);
}
bool ParseNumber(std::string_view text, double* value) {
    return ParseWithFromChars(text, value);
}
bool ParseNumber(std::string_view text, int* value) {
    return ParseWithFromChars(text, value);
}
bool ParseNumber(std::string_view text, std::uint32_t* value) {
    return ParseWithFromChars(text, value);
}

// Goes through the float's shortest text, so 0.1f gives 0.1 and not 0.10000000149011612, its exact
// widening.
double FloatAsShortDouble(float value) {
    char buffer[40];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = static_cast<double>(value);
    if (ec == std::errc()) ParseNumber(std::string_view(buffer, static_cast<std::size_t>(end - buffer)), &result);
    return result;
}

}  // namespace zorblent
