/*
 * Chooses between the connection's own address and the last comma-separated entry of the forwarded
 * header, trimmed of spaces and tabs.
 */
#include "server/http/ClientAddress.h"

namespace zorblent::server {

std::string ClientAddress(std::string_view remote, std::string_view forwardedFor, std::string_view trustedProxy) {
    if (trustedProxy.empty() || remote != trustedProxy) return std::string(remote);
    const auto comma = forwardedFor.rfind(',');
    std::string_view last = comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1);
    const auto first = last.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::string(remote);
    // For " ab " first is 1 and the last kept index 2, so the length is 2.
    last = last.substr(first, last.find_last_not_of(" \t") - first + 1);
    // Bounds the result, however long the header is.
    return std::string(last.substr(0, 64));
}

}  // namespace zorblent::server
