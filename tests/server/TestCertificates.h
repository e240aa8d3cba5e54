// A CA of the test's own and a certificate it signed for 127.0.0.1, made with the openssl program
// into a temporary folder: for a server that speaks TLS to clients told to trust that CA alone.
#pragma once

#include <filesystem>
#include <string>

namespace zorblent::server::test {

// The CA, the server's certificate and key, and a key that belongs to neither.
struct Certificates {
    std::filesystem::path folder;
    std::string ca, certificate, key, otherKey;
    bool made = false;  // false when the openssl program failed
};

// Made anew in a folder named after `name` and this process; the caller removes `folder`.
Certificates MakeCertificates(const std::string& name);

}  // namespace zorblent::server::test
