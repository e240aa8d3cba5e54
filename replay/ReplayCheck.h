// The verdict on a reported round: its replay is played through the game's rules, and the time is
// accepted only when the replay ends in a miss at the reported time on the reported stage. This is
// what a score server calls for every report (from any thread; one ReplayAssets serves them all)
// and what `zorblent-sim --check-replay` prints.
//
// Refused, each with its reason: a file that is no replay, of another format or rules version, or
// damaged; a replay of another stage, or of a stage its progress has not opened; more steps than
// the claimed round could hold; a frame delta no real frame has (not finite, not positive, longer
// than a host ever hands the game, shorter than a step of the hosts' frame clock, or between two
// of its steps); frames adding up to more time than passed between the round's start and its
// report; a replay that goes another way than recorded, goes on after its round ended, or does
// not end in a miss; a time the replay does not reach; slow motion used with coins the replay did
// not hold.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "replay/EndState.h"
#include "replay/ReplayAssets.h"

namespace zorblent {

struct ReplayReport {
    int stage = 0;
    float time = 0.0f;  // the round's length the player claims, seconds
    // Wall-clock seconds at the round's start and at the report, when the report carries them.
    std::optional<double> roundStartWall;
    std::optional<double> reportWall;
    // The coins the player is known to hold at the round's start (by the server), when known.
    std::optional<int> coinsHeld;
    // When set, the claim is a leaderboard score instead of `time`: the time reached, in tenths as
    // the game cuts it for its board, must be exactly this.
    std::optional<std::int64_t> scoreTenths = std::nullopt;
    // The seed of the round ticket the round was played on, when it was: the replay must start from
    // the random generator's state this seed gives.
    std::optional<std::int32_t> ticketSeed = std::nullopt;
    // Without wall-clock times: hold the frames to the real-time clock recorded with them, from the
    // round's start (the first frame's stamp less its delta) to its last frame.
    bool framesHeldToRecordedClock = false;
};

// Slack on the wall-clock check: a report is sent a little after the round, and clocks differ.
inline constexpr double kWallTimeToleranceSeconds = 2.0;
// A replay holds at most as many steps as the claimed round lasts, on the fastest display
// (kFastestFrameRate), times this, and this many seconds' worth besides: slow motion stretches a
// round's frames beyond its time, and the tutorial, a pause and the screens either side add some.
// A file of many tiny steps claiming a short round is refused before it is played.
inline constexpr double kStepsAllowedPerClaimedSecond = 1.5;
inline constexpr double kStepsAllowedBesidesSeconds = 120.0;
// How near the claimed time must be to the one reached: the claim travels as text in milliseconds.
inline constexpr float kClaimedTimeTolerance = 0.0005f;

struct ReplayVerdict {
    bool accepted = false;
    std::string reason;  // why it was refused; empty when accepted
    int stage = -1;      // the replay's stage, once it was read
    float timeReached = 0.0f;
    bool endedInMiss = false;
    RoundEndState end;
    std::uint64_t digest = 0;
    std::size_t steps = 0;  // the replay's steps, once it was played through
};

struct RoundReplay;

// Reads a replay that this build can play: false with the reason for a damaged file, another
// rules version or a stage the game does not have.
bool DecodePlayableReplay(std::span<const std::uint8_t> file, RoundReplay* replay, std::string* reason);

ReplayVerdict CheckReplay(std::span<const std::uint8_t> file, const ReplayReport& report, ReplayAssets& assets);

// Only plays the replay and tells where it ended, refusing only what cannot be played (a damaged
// file, another rules version, a replay that goes another way): for comparing builds, and for
// rounds that were stopped rather than missed. The checker never draws the play field; drawing it
// here shows that the outcome does not depend on it.
ReplayVerdict PlayReplay(std::span<const std::uint8_t> file, ReplayAssets& assets, bool drawsField = false);

}  // namespace zorblent
