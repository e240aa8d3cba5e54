/*
 * Holds the one sink that log lines pass through, starting with a built-in one that writes to
 * standard error. Assertion failures bypass the sink and print directly before aborting.
 */
#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>

namespace zorblent {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "error";
}

namespace {

class StandardErrorSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view area, std::string_view message) override {
        // Info and debug lines carry no level name, so only warnings and errors are marked.
        if (level == LogLevel::Info || level == LogLevel::Debug) {
            // A string_view need not end in a null, so each length is passed as the precision.
            std::fprintf(stderr, "zorblent: %.*s: %.*s\n", static_cast<int>(area.size()), area.data(),
                         static_cast<int>(message.size()), message.data());
        } else {
            std::fprintf(stderr, "zorblent: %s: %.*s: %.*s\n", LogLevelName(level), static_cast<int>(area.size()),
                         area.data(), static_cast<int>(message.size()), message.data());
        }
    }
};

StandardErrorSink g_standardError;
// Never null, which lets Log() dereference it unchecked.
LogSink* g_sink = &g_standardError;

}  // namespace

LogSink& Log() {
    return *g_sink;
}

void SetLogSink(LogSink* sink) {
    g_sink = sink ? sink : &g_standardError;
}

#if defined(ZORBLENT_ASSERTS)
void AssertionFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "zorblent: assertion failed: %s (%s:%d)\n", condition, file, line);
    // Must not return, as the declaration is [[noreturn]].
    std::abort();
}
#endif

}  // namespace zorblent
