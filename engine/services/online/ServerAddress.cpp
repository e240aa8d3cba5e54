/*
 * Splits a server address into origin and path prefix, and accepts plain http only for a loopback
 * host. The checks run from left to right and the first that fails sets the error and ends the
 * parse.
 */
#include "engine/services/online/ServerAddress.h"

#include <charconv>

#include "engine/services/SettingsFile.h"

namespace zorblent {

namespace {

bool IsLoopbackIPv4(std::string_view host) {
    // Four decimal parts of 0 to 255, the first 127.
    int parts = 0;
    while (!host.empty() && parts < 4) {
        const std::size_t dot = host.find('.');
        const std::string_view part = host.substr(0, dot);
        int value = -1;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || part.size() > 3 || ec != std::errc() || end != part.data() + part.size() || value > 255)
            return false;
        if (parts == 0 && value != 127) return false;
        ++parts;
        host = dot == std::string_view::npos ? std::string_view() : host.substr(dot + 1);
        // Refuses a trailing dot: after "127.0.0.1." the rest is empty with four parts counted,
        // which the last line would accept.
        if (dot != std::string_view::npos && host.empty()) return false;
    }
    // A fifth part leaves host non-empty when the loop stops at four, and "127.1" ends with only
    // two parts; both are refused.
    return parts == 4 && host.empty();
}

}  // namespace

// Compares text only and looks no name up, so "LOCALHOST", or ::1 without its brackets, does not
// count.
bool IsLoopbackHost(std::string_view host) {
    return host == "localhost" || host == "[::1]" || IsLoopbackIPv4(host);
}

std::optional<ServerAddress> ParseServerAddress(std::string_view address, std::string* error) {
    const std::string quoted = "\"" + std::string(address) + "\"";
    if (!IsWebAddress(address)) {
        *error = quoted + " is not a web address";
        return std::nullopt;
    }
    ServerAddress out;
    out.secure = address.starts_with("https://");
    const std::size_t hostAt = out.secure ? 8 : 7;
    const std::size_t slash = address.find('/', hostAt);
    // Without a slash the length is still a huge number, which substr cuts to the end of the
    // address.
    const std::string_view authority = address.substr(hostAt, slash - hostAt);
    // Comes before the host is split off: in "localhost:x@other" the text before the colon would
    // pass for the host.
    if (authority.find_first_of("@?#") != std::string_view::npos) {
        *error = quoted + ": expected a host and a port, with no user, query or fragment";
        return std::nullopt;
    }
    // The host without its port ("[::1]:8080" keeps its brackets).
    const std::size_t close = authority.find(']');
    // Searching from the bracket skips the colons inside an IPv6 host: "[::1]:8080" is cut at
    // index 5.
    const std::size_t colon = authority.find(':', close == std::string_view::npos ? 0 : close);
    const std::string_view host = authority.substr(0, colon);
    if (!out.secure && !IsLoopbackHost(host)) {
        *error = quoted +
                 ": plain http:// reaches this machine's own server only (localhost, 127.0.0.1); any other "
                 "score server is reached over https://";
        return std::nullopt;
    }
    out.loopback = IsLoopbackHost(host);
    out.origin = std::string(address.substr(0, slash));
    // The prefix keeps its leading slash and loses trailing ones: "/game/" becomes "/game", and
    // "/" becomes empty.
    if (slash != std::string_view::npos) out.prefix = std::string(address.substr(slash));
    while (!out.prefix.empty() && out.prefix.back() == '/') out.prefix.pop_back();
    // The earlier check saw only the part before the first slash; this one covers the path.
    if (out.prefix.find_first_of("?#") != std::string::npos) {
        *error = quoted + ": expected a path with no query or fragment";
        return std::nullopt;
    }
    return out;
}

}  // namespace zorblent
