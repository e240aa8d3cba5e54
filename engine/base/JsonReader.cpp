/*
 * Turns parsed JSON values into floats, ints, strings, vectors and colours, testing the type
 * before each get, which would throw on a mismatch. Number does the float range check, and
 * NumberAtLeast and the vector readers build on it. The reader holds only a view of the file name
 * and a reference to the problem list, so both must outlive it.
 */
#include "engine/base/JsonReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace zorblent {

namespace {

// to_string writes six decimals, so 0.5 comes as "0.500000" and is cut to "0.5". The point stops
// the cutting: 10 becomes "10." and then "10", keeping its own zero.
std::string Shown(float value) {
    std::string s = std::to_string(value);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

void JsonReader::Problem(const std::string& where, const std::string& what) {
    m_problems.push_back(std::string(m_file) + ": " + where + ": " + what);
}

void JsonReader::CheckKeys(const Json& object, const std::string& where,
                           std::initializer_list<std::string_view> known) {
    // The value must already be known to be an object, for key() throws on an array's iterator.
    // Unknown keys are recorded one by one and the loop goes on.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            Problem(where, "unknown key \"" + it.key() + "\"");
    }
}

bool JsonReader::Object(const Json& j, const std::string& where) {
    if (j.is_object()) return true;
    Problem(where, "expected an object");
    return false;
}

float JsonReader::Number(const Json& j, const std::string& where, float fallback) {
    if (j.is_number()) {
        // Checked as a double first: narrowing an out-of-range double to float is undefined.
        const double value = j.get<double>();
        if (std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max())
            return static_cast<float>(value);
        Problem(where, "expected a number within the range of a float");
        return fallback;
    }
    Problem(where, "expected a number");
    return fallback;
}

float JsonReader::NumberAtLeast(const Json& j, const std::string& where, float minimum, bool exclusive,
                                float fallback) {
    // Number reports the wrong type, and returning here keeps the range test from running on the
    // fallback.
    if (!j.is_number()) return Number(j, where, fallback);
    const float value = Number(j, where, fallback);
    if (exclusive ? value > minimum : value >= minimum) return value;
    Problem(where, std::string(exclusive ? "expected a number above " : "expected a number of at least ") +
                       Shown(minimum) + ", not " + Shown(value));
    return fallback;
}

int JsonReader::Integer(const Json& j, const std::string& where, int minimum, int fallback) {
    // Goes by how the number is written: 3.0 is stored as a float and refused, though its value is
    // whole.
    if (!j.is_number_integer()) {
        Problem(where, "expected a whole number");
        return fallback;
    }
    // Compared while still a long long, so 3000000000 meets the upper limit instead of being
    // narrowed to int first.
    const auto value = j.get<long long>();
    if (value < minimum || value > 1000000) {
        Problem(where, "expected a whole number from " + std::to_string(minimum) + " to 1000000");
        return fallback;
    }
    return static_cast<int>(value);
}

bool JsonReader::Bool(const Json& j, const std::string& where, bool fallback) {
    if (j.is_boolean()) return j.get<bool>();
    Problem(where, "expected true or false");
    return fallback;
}

std::string JsonReader::String(const Json& j, const std::string& where) {
    if (j.is_string()) return j.get<std::string>();
    Problem(where, "expected a string");
    // With no fallback to return, a wrong type yields an empty string, which only the recorded
    // problem tells apart from a real "".
    return {};
}

Vec2 JsonReader::Vector2(const Json& j, const std::string& where, Vec2 fallback) {
    // The size is tested before the elements, since indexing a const array past its end is
    // undefined.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
        Problem(where, "expected [x, y]");
        return fallback;
    }
    // A component too large for a float falls back alone: [1e300, 2] with fallback (0, 0) gives
    // (0, 2) and a problem at [0].
    return {Number(j[0], where + "[0]", fallback.x), Number(j[1], where + "[1]", fallback.y)};
}

Vec3 JsonReader::Vector3(const Json& j, const std::string& where, Vec3 fallback) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) {
        Problem(where, "expected [x, y, z]");
        return fallback;
    }
    return {Number(j[0], where + "[0]", fallback.x), Number(j[1], where + "[1]", fallback.y),
            Number(j[2], where + "[2]", fallback.z)};
}

Color JsonReader::ColorValue(const Json& j, const std::string& where, Color fallback) {
    // A value that is not a string becomes empty text and fails the length test below, so one
    // message covers both cases.
    const std::string s = j.is_string() ? j.get<std::string>() : std::string();
    const bool shapeOk =
        (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
        std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (!shapeOk) {
        Problem(where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        return fallback;
    }
    // The shape check leaves six or eight hex digits, so stoul cannot throw and the result fits in
    // 32 bits.
    unsigned value = static_cast<unsigned>(std::stoul(s.substr(1), nullptr, 16));
    // Six digits mean opaque: "#336699" becomes 0x336699FF.
    if (s.size() == 7) value = (value << 8) | 0xFFu;
    return Color::FromRgba8(value);
}

}  // namespace zorblent
