/*
 * Turns numbers into text and back. Writing appends to the caller's string, and reading sets the
 * target only when the entire text was one number. The public overloads go through
 * AppendWithToChars and ParseWithFromChars, templates over to_chars and from_chars. Where the
 * library lacks the floating-point forms, float and double overloads of the same two names take
 * over, so the public functions need no condition of their own.
 */
#include "engine/base/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace zorblent {

namespace {

#if !defined(__cpp_lib_to_chars)
// The web build's standard library converts only whole numbers with to_chars and from_chars:
// floating-point numbers go through the C library there, in the same shortest exact form (the
// fewest significant digits that read back to the same bits) and with the same strict reading.
template <typename T>
void AppendShortest(std::string& out, T value) {
    constexpr int kMostDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char buffer[40];
    // Tries one digit more each time until the text reads back equal: 0.16f gives "0.2", then
    // "0.16", and stops. A NaN equals nothing, itself included, so it leaves on the first pass.
    for (int digits = 1; digits <= kMostDigits; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        const T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(buffer, nullptr))
                                                  : static_cast<T>(std::strtod(buffer, nullptr));
        if (back == value || value != value) break;
    }
    out += buffer;
}

template <typename T>
bool ParseStrict(std::string_view text, T* value) {
    if (text.empty() || text.front() == ' ' || text.front() == '+' || text.find_first_of("xX \t\n") != text.npos)
        return false;
    const std::string copy(text);
    char* end = nullptr;
    // The C functions set errno on a range error but never reset it, so an old ERANGE would refuse
    // a good number.
    errno = 0;
    const T parsed = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(copy.c_str(), &end))
                                                : static_cast<T>(std::strtod(copy.c_str(), &end));
    if (errno == ERANGE || end != copy.c_str() + copy.size()) return false;
    *value = parsed;
    return true;
}

// A plain function wins over a template on an equal match, so floats and doubles come here while
// integers still reach the template below.
void AppendWithToChars(std::string& out, float value) {
    AppendShortest(out, value);
}
void AppendWithToChars(std::string& out, double value) {
    AppendShortest(out, value);
}
bool ParseWithFromChars(std::string_view text, float* value) {
    if (!text.empty() && text.front() == '+' && text.size() > 1 && text[1] != '-') text.remove_prefix(1);
    return ParseStrict(text, value);
}
bool ParseWithFromChars(std::string_view text, double* value) {
    if (!text.empty() && text.front() == '+' && text.size() > 1 && text[1] != '-') text.remove_prefix(1);
    return ParseStrict(text, value);
}
#endif

template <typename T>
void AppendWithToChars(std::string& out, T value) {
    char buffer[40];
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
    // "12abc" stops before the 'a' and is refused, as is a number too large for T; `*value` then
    // keeps what it held.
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

double FloatAsShortDouble(float value) {
    std::string text;
    AppendNumber(text, value);
    // The plain cast, 0.10000000149011612 for 0.1f, is only the fallback: the parse replaces it
    // with the double read from "0.1".
    double result = static_cast<double>(value);
    ParseNumber(text, &result);
    return result;
}

}  // namespace zorblent
