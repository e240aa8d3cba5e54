// Where the web host keeps every round's replay: the page's IndexedDB (shell/storage.js), beside
// the kept music, as "replays/last-N.zrp" for the last round of stage N and "replays/best-N.zrp"
// for its best, the names the desktop gives them in its data folder. Written from the page's
// thread, the write is left to the browser; a refusal is logged when the page answers.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zorblent {

class WebReplayShelf {
public:
    void Keep(std::string_view name, std::span<const std::uint8_t> bytes);
};

}  // namespace zorblent
