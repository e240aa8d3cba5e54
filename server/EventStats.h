// `zorblent-server stats`: what the analytics events received tell an operator first, read from
// the score database: players (installs) and rounds per day and per stage, the tutorial's
// completion, stage unlocks, slow-motion and shop use, the review prompt's answers, languages.
#pragma once

#include <cstdint>
#include <string>

#include "server/storage/EventRows.h"

namespace zorblent::server {

// The report's text for events since `sinceDay` (days since 1970-01-01, UTC).
std::string FormatEventStats(const EventSummary& summary, std::int64_t sinceDay);

// Runs the command: `stats --db PATH-OR-URL [--since DAYS]` (default 30 days). Returns the exit code.
int RunStatsCommand(int argc, const char* const* argv);

}  // namespace zorblent::server
