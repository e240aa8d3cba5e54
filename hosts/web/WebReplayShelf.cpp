/*
 * Keep writes a round to the page's store and a best one also to m_best, whose slots
 * ReadBestRounds fills from the store. Those reads answer later, so a new best may be kept before
 * the old one arrives; Arrived then leaves the newer in place.
 */
#include "hosts/web/WebReplayShelf.h"

#include <emscripten.h>

#include <string>

namespace zorblent {

namespace {

// The bodies below are JavaScript, which the C++ formatter would break.
// clang-format off
void Write(const std::string& name, std::span<const std::uint8_t> bytes) {
    // The slice is a copy, so the caller's bytes may change or go before the store has finished
    // writing.
    EM_ASM({
        const name = UTF8ToString($0);
        window.zorblentStore.write(name, HEAPU8.slice($1, $1 + $2), function (error) {
            if (error) console.error("zorblent: keeping the round's replay " + name + ": " + error);
        });
    }, name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

void Read(int stage, const std::string& name) {
    EM_ASM({
        window.zorblentStore.read(UTF8ToString($1), function (bytes, error) {
            // With nothing stored, or a failed read, the stage's slot simply stays empty.
            if (!bytes || !bytes.length) return;
            const at = _malloc(bytes.length);
            HEAPU8.set(bytes, at);
            _zorblent_best_round_read($0, at, bytes.length);
        });
    }, stage, name.c_str());
}
// clang-format on

std::string Name(const char* kind, int stage) {
    return std::string("replays/") + kind + "-" + std::to_string(stage) + ".zrp";
}

}  // namespace

void WebReplayShelf::ReadBestRounds() {
    for (int stage = 0; stage < kDifficultyCount; ++stage) Read(stage, Name("best", stage));
}

void WebReplayShelf::Arrived(int stage, std::span<const std::uint8_t> bytes) {
    if (stage < 0 || stage >= kDifficultyCount) return;
    std::vector<std::uint8_t>& best = m_best[static_cast<std::size_t>(stage)];
    if (best.empty()) best.assign(bytes.begin(), bytes.end());  // a round kept since is newer
}

// Unlike Arrived, this does not check the stage: it must be from 0 to kDifficultyCount - 1.
void WebReplayShelf::Keep(int stage, bool best, std::span<const std::uint8_t> bytes) {
    Write(Name("last", stage), bytes);
    if (!best) return;
    Write(Name("best", stage), bytes);
    m_best[static_cast<std::size_t>(stage)].assign(bytes.begin(), bytes.end());
}

}  // namespace zorblent
