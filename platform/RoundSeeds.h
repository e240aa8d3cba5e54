// Where a round's random generator starts from, when the host has a say in it: a score server's
// round ticket names the seed of the round it is used for, so that the server can tell the round
// from a copy of another (which would start elsewhere and meet another track). Without one, a
// round starts from wherever the generator stands (the screens before it re-seed it every frame).
#pragma once

#include <optional>
#include <string_view>

namespace zorblent {

// A score server's round ticket held for a round: its id and the seed the round starts from.
struct HeldTicket {
    std::string_view id;
    int seed = 0;
};

class RoundSeeds {
public:
    virtual ~RoundSeeds() = default;
    // Called as a round on `stage` begins (the tutorial's round from the tutorial on): the seed it
    // starts from, when the host holds one for it. A seed handed out is used up.
    virtual std::optional<int> TakeRoundSeed(int stage) = 0;
};

}  // namespace zorblent
