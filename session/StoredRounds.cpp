/*
 * Keeps up to two replays per stage in the byte store, the latest and the best: stage 3 uses
 * last-3.zrp and best-3.zrp.
 */
#include "session/StoredRounds.h"

#include <string>
#include <string_view>

#include "platform/Log.h"

namespace zorblent {

void StoredRounds::Keep(int stage, bool best, std::span<const std::uint8_t> replay) {
    const std::string_view bytes(reinterpret_cast<const char*>(replay.data()), replay.size());
    const std::string suffix = std::to_string(stage) + ".zrp";
    std::string error;
    if (!m_store.Write("last-" + suffix, bytes, &error)) LogWarning("keeping the round's replay", error);
    // Tried even if the write above failed; either failure is only logged.
    if (best && !m_store.Write("best-" + suffix, bytes, &error)) LogWarning("keeping the best round's replay", error);
}

std::vector<std::uint8_t> StoredRounds::Best(int stage) {
    std::string bytes;
    // A failed read gives an empty replay, with no log.
    if (!m_store.Read("best-" + std::to_string(stage) + ".zrp", &bytes)) return {};
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace zorblent
