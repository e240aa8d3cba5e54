// The score server's address: https anywhere, plain http to this machine's loopback alone.
#include <gtest/gtest.h>

#include "engine/services/online/ServerAddress.h"

namespace zorblent {
namespace {

TEST(ServerAddressTest, HttpsAnywhereAndPlainHttpToTheLoopbackOnly) {
    struct Case {
        const char* address;
        bool taken;
        // Scheme, host and port, without a closing slash. Refused cases leave this and `prefix`
        // empty, and they are not compared.
        const char* origin;
        // The path without its last slash: "/game/" becomes "/game", and no path gives an empty
        // prefix.
        const char* prefix;
    };
    for (const Case& c : {
             Case{"https://scores.example", true, "https://scores.example", ""},
             Case{"https://scores.example:8443/game/", true, "https://scores.example:8443", "/game"},
             Case{"http://127.0.0.1:8080", true, "http://127.0.0.1:8080", ""},
             Case{"http://127.1.2.3/api", true, "http://127.1.2.3", "/api"},
             Case{"http://localhost:8080", true, "http://localhost:8080", ""},
             Case{"http://[::1]:8080", true, "http://[::1]:8080", ""},
             Case{"http://scores.example", false, "", ""},
             Case{"http://10.0.0.2:8080", false, "", ""},
             Case{"http://127.0.0.1.evil.example", false, "", ""},
             Case{"http://127.0.0.256", false, "", ""},
             Case{"http://localhost.evil.example", false, "", ""},
             Case{"http://127.0.0.1@evil.example", false, "", ""},
             Case{"https://scores.example/?x=1", false, "", ""},
             Case{"ftp://scores.example", false, "", ""},
             Case{"https://", false, "", ""},
         }) {
        SCOPED_TRACE(c.address);
        std::string error;
        const auto parsed = ParseServerAddress(c.address, &error);
        // Fatal, because a taken address is dereferenced below.
        ASSERT_EQ(parsed.has_value(), c.taken) << error;
        if (!parsed) {
            EXPECT_NE(error.find(c.address), std::string::npos) << "the error names the address: " << error;
            continue;
        }
        EXPECT_EQ(parsed->origin, c.origin);
        EXPECT_EQ(parsed->prefix, c.prefix);
        // Follows the scheme alone: plain http to the loopback is taken but not marked secure.
        EXPECT_EQ(parsed->secure, std::string_view(c.address).starts_with("https"));
    }
}

// The web page takes a score server of its own storage only where this flag is set: a stored
// address can then reach nothing but the player's own machine.
TEST(ServerAddressTest, OnlyAHostOfThisMachineIsLoopback) {
    for (const auto& [address, loopback] : std::initializer_list<std::pair<const char*, bool>>{
             {"http://127.0.0.1:8081", true},
             {"https://127.0.0.1:8443/game", true},
             {"http://localhost:8081", true},
             {"http://[::1]:8081", true},
             {"https://scores.example", false},
             {"https://128.0.0.1", false},
             {"https://127.0.0.1.evil.example", false},
             {"https://localhost.evil.example:8081", false},
             {"https://[::2]:8081", false},
         }) {
        std::string error;
        const auto parsed = ParseServerAddress(address, &error);
        ASSERT_TRUE(parsed) << address << ": " << error;
        EXPECT_EQ(parsed->loopback, loopback) << address;
    }
}

}  // namespace
}  // namespace zorblent
