// The score server's log: one JSON object a line, for a log collector to read without parsing
// prose: {"time": "2027-01-03T19:22:40.123Z", "level": "info", "area": "server", "message": "..."}.
// A request's line names its route's template, its status and its duration, never its path, a
// header, a body, a token or a secret.
#pragma once

#include <cstdio>
#include <mutex>
#include <string_view>

#include "platform/Log.h"

namespace zorblent::server {

class JsonLogSink final : public LogSink {
public:
    explicit JsonLogSink(std::FILE* out) : m_out(out) {}
    void Write(LogLevel level, std::string_view area, std::string_view message) override;
    // {"time": ..., "level": "info", "area": "request", "route": ..., "status": 200, "ms": 0.41}
    void Request(std::string_view route, int status, double seconds);

private:
    void Line(const std::string& text);

    std::FILE* m_out;
    std::mutex m_mutex;
};

}  // namespace zorblent::server
