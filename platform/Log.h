// One way to report a problem: a line with a level, written where the host or the server sends
// its log (standard error on the desktop and headless hosts, the browser's console on the web,
// one JSON object a line on the score server). Code below the hosts never prints by itself.
#pragma once

#include <string_view>

namespace zorblent {

enum class LogLevel { Debug, Info, Warning, Error };
// "debug", "info", "warning", "error".
const char* LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    // `area` names the part that speaks ("audio", "save", "server"); `message` says what happened,
    // for a person, never with a secret, a token or a body in it.
    virtual void Write(LogLevel level, std::string_view area, std::string_view message) = 0;
};

// The sink in force; until a host sets one, lines go to standard error as "zorblent: area: message".
LogSink& Log();
// Sets the sink in force (nullptr restores the standard-error one). The sink must outlive its use.
void SetLogSink(LogSink* sink);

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
// broken one stops the program with the condition and the place; compiled out of release builds.
#if defined(ZORBLENT_ASSERTS)
#define ZORBLENT_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::zorblent::AssertionFailed(#condition, __FILE__, __LINE__))
namespace zorblent {
[[noreturn]] void AssertionFailed(const char* condition, const char* file, int line);
}
#else
#define ZORBLENT_ASSERT(condition) static_cast<void>(0)
#endif
