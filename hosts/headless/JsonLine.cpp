#include "hosts/headless/JsonLine.h"

#include <charconv>
#include <cmath>

namespace zorblent {

namespace {

void AppendFloat(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";  // as the JSON library writes them: JSON has no infinities
        return;
    }
    char buffer[40];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view text(buffer, ec == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
    out += text;
    // A whole float still reads as a float: 3.0, not 3.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void Append(std::string& out, const Json& value) {
    switch (value.type()) {
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, item] : value.items()) {
                if (!first) out += ',';
                first = false;
                out += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
                out += ':';
                Append(out, item);
            }
            out += '}';
            return;
        }
        case Json::value_t::array: {
            out += '[';
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (i > 0) out += ',';
                Append(out, value[i]);
            }
            out += ']';
            return;
        }
        case Json::value_t::number_float:
            AppendFloat(out, value.get<double>());
            return;
        default:
            // A script's text need not be UTF-8; a broken sequence is shown as U+FFFD, not thrown.
            out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
            return;
    }
}

}  // namespace

std::string JsonLine(const Json& value) {
    std::string out;
    Append(out, value);
    return out;
}

}  // namespace zorblent
