// Where the web host keeps every round's replay: the page's IndexedDB (shell/storage.js), beside
// the kept music, as "replays/last-N.zrp" for the last round of stage N and "replays/best-N.zrp"
// for its best, the names the desktop gives them in its data folder. The page answers between
// frames, so writes are left to the browser (a refusal is logged when it answers), and the best
// rounds are read once at the start and then kept in memory, ready to be watched.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "game/GameTypes.h"
#include "session/KeptRounds.h"

namespace zorblent {

class WebReplayShelf final : public KeptRounds {
public:
    // Asks the page for every stage's kept best round; each arrives through Arrived.
    void ReadBestRounds();
    void Arrived(int stage, std::span<const std::uint8_t> bytes);
    void Keep(int stage, bool best, std::span<const std::uint8_t> bytes) override;
    // Empty while none is known.
    std::vector<std::uint8_t> Best(int stage) override { return m_best[static_cast<std::size_t>(stage)]; }
    bool HasBest(int stage) override { return !m_best[static_cast<std::size_t>(stage)].empty(); }

private:
    std::array<std::vector<std::uint8_t>, kDifficultyCount> m_best;
};

}  // namespace zorblent
