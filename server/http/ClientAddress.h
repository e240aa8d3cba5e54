// The address a request's rate limit is counted against. Behind a load balancer every connection
// comes from the balancer, so its X-Forwarded-For header is believed, but only on connections from
// the one proxy address the operator named: anyone else could write any address there.
#pragma once

#include <string>
#include <string_view>

namespace zorblent::server {

// `remote` unless it equals a non-empty `trustedProxy`; then the last entry of `forwardedFor` (the
// address that proxy saw), or `remote` when the header is empty.
std::string ClientAddress(std::string_view remote, std::string_view forwardedFor, std::string_view trustedProxy);

}  // namespace zorblent::server
