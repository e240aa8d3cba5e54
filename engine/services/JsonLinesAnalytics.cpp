/*
 * Turns each event into one line of JSON and appends it to a log that is opened and closed again
 * for every event. CustomEvent takes the time from the clock, lets Line build the text and checks
 * the cap before it writes. The file's size is asked of the system once and then counted in
 * memory; a failed write makes the next event ask again. Failures are kept in m_lastError and the
 * event is dropped.
 */
#include "engine/services/JsonLinesAnalytics.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

namespace zorblent {

namespace {

std::int64_t NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string IsoTime(std::int64_t unixMilliseconds) {
    const std::time_t seconds = static_cast<std::time_t>(unixMilliseconds / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[40];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
    // The remainder is padded to three digits: 1005 ms is second 1 and remainder 5, so the time
    // ends in 01.005Z.
    std::snprintf(buffer + n, sizeof buffer - n, ".%03dZ", static_cast<int>(unixMilliseconds % 1000));
    return buffer;
}

struct TypedValue {
    const char* type;
    nlohmann::json value;
};

TypedValue Typed(const AnalyticsValue& value) {
    struct Visitor {
        TypedValue operator()(bool b) const { return {"bool", b}; }
        TypedValue operator()(int i) const { return {"int", i}; }
        // JSON has no NaN or infinity: such a value is written as null, keeping its type.
        TypedValue operator()(float f) const {
            return {"float", std::isfinite(f) ? nlohmann::json(f) : nlohmann::json(nullptr)};
        }
        TypedValue operator()(std::string_view s) const { return {"text", std::string(s)}; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::string path, std::uint64_t capBytes, std::function<std::int64_t()> clock)
    : m_path(std::move(path)), m_cap(capBytes), m_clock(clock ? std::move(clock) : NowMilliseconds) {}

std::string JsonLinesAnalytics::Line(std::int64_t unixMilliseconds, std::string_view name,
                                     std::span<const AnalyticsParam> params) {
    // ordered_json keeps keys in the order they are added; plain json would sort them as event,
    // params, time.
    nlohmann::ordered_json line;
    line["time"] = IsoTime(unixMilliseconds);
    line["event"] = std::string(name);
    line["params"] = nlohmann::ordered_json::array();
    for (const AnalyticsParam& p : params) {
        const TypedValue typed = Typed(p.value);
        nlohmann::ordered_json entry;
        entry["name"] = std::string(p.name);
        entry["type"] = typed.type;
        entry["value"] = typed.value;
        line["params"].push_back(std::move(entry));
    }
    // Invalid UTF-8 in a text is replaced rather than failing the whole line.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonLinesAnalytics::CustomEvent(std::string_view name, std::span<const AnalyticsParam> params) {
    const std::string line = Line(m_clock(), name, params) + "\n";
    if (!m_sizeKnown) {
        struct stat st {};
        m_size = ::stat(m_path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
        m_sizeKnown = true;
    }
    // With a cap of 100 and 60 bytes in the file, a line of 40 still fits and one of 41 rotates.
    // An empty file takes even a line longer than the cap, as rotating would gain nothing.
    if (m_size > 0 && m_size + line.size() > m_cap) {
        const std::string older = m_path.substr(0, m_path.rfind(".jsonl")) + ".1.jsonl";
        // ENOENT means the file has gone since its size was taken, so there is nothing to move.
        // After other failures m_size stays, and the next event tries the rotation again.
        if (std::rename(m_path.c_str(), older.c_str()) != 0 && errno != ENOENT) {
            m_lastError = m_path + ": cannot be rotated: " + std::strerror(errno);
            return;
        }
        m_size = 0;
    }
    std::FILE* file = std::fopen(m_path.c_str(), "ab");
    if (file == nullptr) {
        m_lastError = m_path + ": " + std::strerror(errno);
        return;
    }
    const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    // fwrite may only fill a buffer, so a full disk can first show when fclose flushes it.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        m_lastError = m_path + ": the event could not be written";
        // Part of the line may have reached the file, so the count no longer holds.
        m_sizeKnown = false;
        return;
    }
    m_size += line.size();
    m_lastError.clear();
}

}  // namespace zorblent
