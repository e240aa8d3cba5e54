/*
 * Each log line is built as JSON text by `Dump` and handed to `Line`, the one place that writes to
 * the stream, under the mutex.
 */
#include "server/JsonLogSink.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

namespace zorblent::server {
namespace {

std::string Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    // `gmtime_r` fills the local struct; `gmtime` would share one between threads, and `Now` runs
    // outside the lock.
    gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
    return text;
}

std::string Dump(const nlohmann::json& line) {
    // Text that is not UTF-8 (a database's message in another encoding) is kept, its bad bytes replaced.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void JsonLogSink::Write(LogLevel level, std::string_view area, std::string_view message) {
    Line(Dump({{"time", Now()}, {"level", LogLevelName(level)}, {"area", area}, {"message", message}}));
}

void JsonLogSink::Request(std::string_view route, int status, double seconds) {
    // Cuts to whole microseconds so that the number prints short: 0.0004137 s gives 413, then
    // 0.413 ms.
    const double ms = static_cast<double>(static_cast<long long>(seconds * 1e6)) / 1e3;
    Line(Dump(
        {{"time", Now()}, {"level", "info"}, {"area", "request"}, {"route", route}, {"status", status}, {"ms", ms}}));
}

void JsonLogSink::Line(const std::string& text) {
    // Held over text, newline and flush, so that lines from several threads do not mix.
    std::lock_guard lock(m_mutex);
    std::fwrite(text.data(), 1, text.size(), m_out);
    std::fputc('\n', m_out);
    std::fflush(m_out);
}

}  // namespace zorblent::server
