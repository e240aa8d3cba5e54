// The offline analytics service: each event is appended to analytics.jsonl in the player's data
// folder as one JSON line, with the time it was sent, its name and its parameters in the order the
// game added them, each with its type:
//   {"time":"2026-12-24T15:04:05.123Z","event":"stageStart","params":[{"name":"difficulty","type":"text","value":"Easy"},...]}
// Types are "text", "int", "float" and "bool". The file never grows without bound: once a line
// would take it past the cap, it becomes analytics.1.jsonl (replacing the one before) and a new
// file is begun. A file that cannot be written costs the events, never the game.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Services.h"

namespace zorblent {

class JsonLinesAnalytics : public Analytics {
public:
    static constexpr std::uint64_t kDefaultCapBytes = 1u << 20;
    // `clock` gives the time of an event as milliseconds since 1970 (tests pass a fixed one).
    explicit JsonLinesAnalytics(std::string path, std::uint64_t capBytes = kDefaultCapBytes,
                                std::function<std::int64_t()> clock = {});
    void CustomEvent(std::string_view name, std::span<const AnalyticsParam> params) override;

    // One event's line, without the line feed.
    static std::string Line(std::int64_t unixMilliseconds, std::string_view name,
                            std::span<const AnalyticsParam> params);
    const std::string& Path() const { return m_path; }
    // The last write's error; empty when the last event was written.
    const std::string& LastError() const { return m_lastError; }

private:
    std::string m_path;
    std::uint64_t m_cap;
    std::function<std::int64_t()> m_clock;
    std::uint64_t m_size = 0;
    bool m_sizeKnown = false;
    std::string m_lastError;
};

}  // namespace zorblent
