// The sim's round-replay commands: writing the replay of the round a run played, and printing the
// checker's verdict on a replay file as one JSON line.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "replay/ReplayCheck.h"

namespace zorblent {

// The report a replay is checked against. Without a claimed stage or time the replay's own stand
// in for them (its stage, the time it reaches): every other check still applies.
struct ReplayClaims {
    std::optional<int> stage;
    std::optional<float> time;
    std::optional<double> roundStartWall;
    std::optional<double> reportWall;
    std::optional<int> coinsHeld;
};

// False with the reason logged when the file cannot be written.
bool SaveReplayFile(const std::string& path, const std::vector<std::uint8_t>& replay);

// Prints the verdict to `out`; 0 when accepted, 1 when refused, 2 when the file or the assets
// cannot be read (the reason logged).
int CheckReplayFile(const std::string& path, const ReplayClaims& claims, const std::string& assetDir,
                    std::ostream& out);

}  // namespace zorblent
