// One way to report a problem: a line with a level, written where the host or the server sends
// its log (standard error on the desktop and headless hosts, the browser's console on the web,
// one JSON object a line on the score server). Code below the hosts never prints by itself.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace zorblent {

enum class LogLevel { Debug, Info, Warning, Error };

// "debug", "info", "warning", "error".
std::string_view LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    // `area` names the part that speaks ("audio", "save", "server"); `message` says what happened,
    // for a person, never with a secret, a token or a body in it. Called from any thread: a sink
    // shared by threads (the server's replay pool) keeps each line whole.
    virtual void Write(LogLevel level, std::string_view area, std::string_view message) = 0;
};

// Lines on a C stream as "program: area: message", warnings and errors saying so after the program
// ("zorblent: error: save: ..."). One write a line, so lines of threads never interleave.
class StreamLogSink final : public LogSink {
public:
    explicit StreamLogSink(std::FILE* stream, std::string program = "zorblent")
        : m_stream(stream), m_program(std::move(program)) {}
    void Write(LogLevel level, std::string_view area, std::string_view message) override;

private:
    std::FILE* m_stream;
    std::string m_program;
};

// The sink in force; until a host sets one, lines go to standard error as "zorblent: area: message".
LogSink& Log();
// Sets the sink in force (nullptr restores the standard-error one). The sink must outlive its use;
// set it before other threads start logging.
void SetLogSink(LogSink* sink);

// Puts a sink in force for a scope (a test, a tool's run) and restores the one before it.
class ScopedLogSink {
public:
    explicit ScopedLogSink(LogSink& sink) : m_previous(&Log()) { SetLogSink(&sink); }
    ~ScopedLogSink() { SetLogSink(m_previous); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    LogSink* m_previous;
};

inline void LogInfo(std::string_view area, std::string_view message) {
    Log().Write(LogLevel::Info, area, message);
}
inline void LogWarning(std::string_view area, std::string_view message) {
    Log().Write(LogLevel::Warning, area, message);
}
inline void LogError(std::string_view area, std::string_view message) {
    Log().Write(LogLevel::Error, area, message);
}

}  // namespace zorblent

// An invariant of the program (not of its input): checked in debug and sanitizer builds, where a
// broken one stops the program with the condition and the place; compiled out of release builds
// (the condition is then not evaluated, so it must have no effect of its own).
#if defined(ZORBLENT_ASSERTS)
#define ZORBLENT_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::zorblent::AssertionFailed(#condition, __FILE__, __LINE__))
namespace zorblent {
[[noreturn]] void AssertionFailed(const char* condition, const char* file, int line);
}
#else
#define ZORBLENT_ASSERT(condition) static_cast<void>(0)
#endif
