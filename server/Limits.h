// The bounds every request is held to. They are generous for a real client and small enough that
// no request can make the server read, store or compute much.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/BuildSettings.h"
#include "platform/PlayerName.h"
#include "platform/Score.h"

namespace zorblent::server {

// A request body holds at most a few short fields; anything larger is refused before it is read.
constexpr std::size_t kMaxRequestBodyBytes = 4096;
// A score report also carries its round's replay, in base64. A real host's replay takes some 6.5 KB
// a minute of play (8.7 KB as base64), so the longest round the game reports (an hour,
// kLongestReportedRoundSeconds) is some 0.5 MiB: this leaves room for a display of twice the frame
// rate or a jumpier clock, and one report still costs the server little to read.
constexpr std::size_t kMaxReportBodyBytes = 1u << 20;
// The most a reported replay may unpack to. A real host's frame unpacks to some 7.5 bytes, so an
// hour at 60 frames a second is some 1.6 MiB; again room for twice the frames. A replay is held
// whole while it is played, some 260 bytes a step in memory, so this bounds what one check can
// take, however small the file that claims it.
constexpr std::uint32_t kMaxReplayBodyBytes = 4u << 20;
// Bodies are flat objects: two levels leave room for a client that wraps them once, no more.
constexpr int kMaxJsonDepth = 2;

// Display names: characters (code points), not bytes.
constexpr std::size_t kMaxNameCharacters = kMostNameCharacters;
constexpr std::size_t kMaxSubmissionIdLength = 64;

constexpr int kStageCount = BuildSettings::kStages;

// Scores are whole tenths of a second of round time (platform/Score.h). The server ranks no round
// longer than the game reports.
constexpr std::int64_t kMaxScoreTenths = kLongestReportedScore;

constexpr int kMaxTopCount = 100;
constexpr int kMaxAroundCount = 50;
constexpr std::size_t kMaxProfileIds = 100;

// A batch of analytics events: at most this many events and bytes of body (a real client sends a
// few dozen events of some 300 bytes), and short texts (stage and colour scheme names).
constexpr std::size_t kMaxBatchEvents = 100;
constexpr std::size_t kMaxEventsBodyBytes = 64 * 1024;
constexpr std::size_t kMaxEventTextBytes = 48;

}  // namespace zorblent::server
