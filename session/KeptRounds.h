// Where a host keeps the replays of the rounds played: the last round of each stage and its best,
// as "last-N.zrp" and "best-N.zrp" (N the stage), in whatever storage the platform has.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zorblent {

class KeptRounds {
public:
    virtual ~KeptRounds() = default;
    // The round just played on `stage`, which set the stage's record when `best`. A refused write
    // is logged, never fatal: the round itself counts whether or not its replay is kept.
    virtual void Keep(int stage, bool best, std::span<const std::uint8_t> replay) = 0;
    // The stage's kept best round; empty when none is kept or it cannot be read.
    virtual std::vector<std::uint8_t> Best(int stage) = 0;
    virtual bool HasBest(int stage) { return !Best(stage).empty(); }
};

}  // namespace zorblent
