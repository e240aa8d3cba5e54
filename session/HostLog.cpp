/*
 * Sends each log line to standard error through one sink object that lives as long as the program.
 */
#include "session/HostLog.h"

#include <cstdio>

#include "platform/Log.h"

namespace zorblent {

namespace {

class HostLogSink final : public LogSink {
public:
    void Write(LogLevel, std::string_view area, std::string_view message) override {
        // The views need not be null-terminated, so their sizes bound the printing.
        std::fprintf(stderr, "zorblent: %.*s: %.*s\n", static_cast<int>(area.size()), area.data(),
                     static_cast<int>(message.size()), message.data());
    }
};

HostLogSink g_hostLog;

}  // namespace

void UseHostLog() {
    SetLogSink(&g_hostLog);
}

}  // namespace zorblent
