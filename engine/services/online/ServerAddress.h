// The score server's address as the settings or the command line give it:
// "https://HOST[:PORT][/PREFIX]", or plain "http://" to this machine's loopback alone. Plain http
// anywhere else would carry the device's secret and its tokens in clear, and let anyone on the
// path answer for the server, so it is refused before anything is sent.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorblent {

struct ServerAddress {
    std::string origin;     // "https://host:port", without a path
    std::string prefix;     // a path the API sits under ("/game"); "" for none
    bool secure = false;    // https
    bool loopback = false;  // the host is this machine's loopback
};

// The address, or nothing with `error` naming the problem.
std::optional<ServerAddress> ParseServerAddress(std::string_view address, std::string* error);
// True for a host that names this machine's loopback: "localhost", 127.x.x.x, [::1].
bool IsLoopbackHost(std::string_view host);

}  // namespace zorblent
