// Reading checked values out of a parsed JSON document. Every reader takes the place of the value
// (a JSON path like elements[3].text.size) and records a problem, with the file name and that
// place, when the value is not what was expected; it then returns the fallback, so one reading
// pass collects every problem of a file instead of stopping at the first.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace zorblent {

using Json = nlohmann::json;

class JsonReader {
public:
    JsonReader(std::string_view fileName, std::vector<std::string>& problems)
        : m_file(fileName), m_problems(problems) {}

    void Problem(const std::string& where, const std::string& what);

    // Every key of `object` must be one of `known`.
    void CheckKeys(const Json& object, const std::string& where, std::initializer_list<std::string_view> known);

    bool Object(const Json& j, const std::string& where);
    float Number(const Json& j, const std::string& where, float fallback);
    // A number that must be at least `minimum` (or above it when `exclusive`).
    float NumberAtLeast(const Json& j, const std::string& where, float minimum, bool exclusive, float fallback);
    // A whole number of at least `minimum`.
    int Integer(const Json& j, const std::string& where, int minimum, int fallback);
    bool Bool(const Json& j, const std::string& where, bool fallback);
    std::string String(const Json& j, const std::string& where);
    Vec2 Vector2(const Json& j, const std::string& where, Vec2 fallback);
    Vec3 Vector3(const Json& j, const std::string& where, Vec3 fallback);
    // "#rrggbb" or "#rrggbbaa".
    Color ColorValue(const Json& j, const std::string& where, Color fallback);

private:
    std::string_view m_file;
    std::vector<std::string>& m_problems;
};

}  // namespace zorblent
