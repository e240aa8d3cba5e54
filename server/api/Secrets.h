// Random secrets and their stored form. A secret is 32 bytes from the kernel's random source, shown
// to the client once as hexadecimal; the server keeps only its SHA-256. For a 256-bit random secret
// a plain hash is enough: there is no dictionary to try, so a slow salted hash would add nothing.
#pragma once

#include <string>
#include <string_view>

namespace zorblent::server {

// `bytes` random bytes from getrandom, as lowercase hexadecimal. Throws when the kernel refuses.
std::string RandomHex(std::size_t bytes);

// SHA-256 of `text`, as lowercase hexadecimal.
std::string Sha256Hex(std::string_view text);

// Equality whose time depends only on the lengths, so that a wrong guess says nothing about how
// much of it was right.
bool ConstantTimeEqual(std::string_view a, std::string_view b);

}  // namespace zorblent::server
