#include "platform/Log.h"

#include <atomic>
#include <cstdlib>

namespace zorblent {

std::string_view LogLevelName(LogLevel level) {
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

void StreamLogSink::Write(LogLevel level, std::string_view area, std::string_view message) {
    std::string line = m_program + ": ";
    if (level == LogLevel::Warning || level == LogLevel::Error) line.append(LogLevelName(level)).append(": ");
    line.append(area).append(": ").append(message).append("\n");
    std::fwrite(line.data(), 1, line.size(), m_stream);
}

namespace {

// Made on first use, so a line logged while other files' statics are being built still has it.
LogSink& StandardError() {
    static StreamLogSink sink(stderr);
    return sink;
}

std::atomic<LogSink*> g_sink{nullptr};  // null: the standard-error sink

}  // namespace

LogSink& Log() {
    LogSink* sink = g_sink.load(std::memory_order_acquire);
    return sink != nullptr ? *sink : StandardError();
}

void SetLogSink(LogSink* sink) {
    g_sink.store(sink, std::memory_order_release);
}

#if defined(ZORBLENT_ASSERTS)
void AssertionFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "zorblent: assertion failed: %s (%s:%d)\n", condition, file, line);
    std::abort();
}
#endif

}  // namespace zorblent
