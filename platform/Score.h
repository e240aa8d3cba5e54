// The board's score unit and the longest round the game reports, shared by the game, the hosts,
// the replay reader and the score server so that no two of them can disagree, and the fastest
// frame rate a round is played at, which with the longest round bounds a round's replay.
#pragma once

#include <cstdint>

namespace zorblent {

// Scores are whole tenths of a second of round time, cut (never rounded) so that a score never
// claims more than the round lasted.
constexpr float kScoreUnitsPerSecond = 10.0f;

// The game reports no round longer than this to a board, and the server ranks none. A track is a
// ring, so no round has a natural end: the bound is a policy, far beyond any real round.
constexpr float kLongestReportedRoundSeconds = 3600.0f;

constexpr std::int64_t ScoreFromSeconds(float seconds) {
    return static_cast<std::int64_t>(seconds * kScoreUnitsPerSecond);
}

constexpr float SecondsFromScore(std::int64_t score) {
    return static_cast<float>(score) / kScoreUnitsPerSecond;
}

constexpr std::int64_t kLongestReportedScore = ScoreFromSeconds(kLongestReportedRoundSeconds);

// The fastest display the hosts pace a round to (a 240 Hz screen; most run at 60).
constexpr int kFastestFrameRate = 240;

}  // namespace zorblent
