#include "hosts/web/WebReplayShelf.h"

#include <emscripten.h>

#include <string>

namespace zorblent {

// The body below is JavaScript, which the C++ formatter would break.
// clang-format off
void WebReplayShelf::Keep(std::string_view name, std::span<const std::uint8_t> bytes) {
    const std::string key = "replays/" + std::string(name);
    EM_ASM({
        const name = UTF8ToString($0);
        window.zorblentStore.write(name, HEAPU8.slice($1, $1 + $2), function (error) {
            if (error) console.error("zorblent: keeping the round's replay " + name + ": " + error);
        });
    }, key.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}
// clang-format on

}  // namespace zorblent
