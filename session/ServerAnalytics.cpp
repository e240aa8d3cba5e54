/*
 * Queues analytics events as JSON text and posts them in batches, or hands them straight to the
 * local analytics when no server is set. CustomEvent only adds to the queue; Pump, called with a
 * running clock, decides when a batch is due. The batch stays at the front of the queue until its
 * answer comes, with m_inFlight marking its length, so other code must not disturb those entries.
 */
#include "session/ServerAnalytics.h"

#include <nlohmann/json.hpp>
#include <random>

#include "engine/services/online/OnlineGameServices.h"
#include "game/progress/PreferenceKeys.h"
#include "platform/Language.h"

namespace zorblent {

namespace {

nlohmann::json ValueJson(const AnalyticsValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b;
    if (const int* i = std::get_if<int>(&value)) return *i;
    if (const float* f = std::get_if<float>(&value)) return *f;
    // Copied into a string, so the JSON doesn't depend on the caller's view.
    return std::string(std::get<std::string_view>(value));
}

}  // namespace

void ServerAnalytics::UseServer(OnlineGameServices* online, ByteStore* store) {
    m_online = online;
    m_store = store;
}

bool ServerAnalytics::Off() const {
    return m_offBySettings || m_preferences.GetInt(keys::kAnalyticsOff, 0) != 0;
}

void ServerAnalytics::CustomEvent(std::string_view name, std::span<const AnalyticsParam> params) {
    if (Off()) return;
    if (m_online == nullptr) {
        m_local.CustomEvent(name, params);
        return;
    }
    nlohmann::json event = {{"name", std::string(name)}};
    if (!params.empty()) {
        nlohmann::json values = nlohmann::json::object();
        for (const AnalyticsParam& param : params) values[std::string(param.name)] = ValueJson(param.value);
        event["params"] = std::move(values);
    }
    if (m_waiting.size() == kMostWaiting) {
        // A server away for long: the oldest waiting event that is not on its way is let go.
        if (m_inFlight >= m_waiting.size()) return;
        // With 200 waiting and 40 on their way, index 40 goes, and the first 40 stay where the
        // answer's callback expects them.
        m_waiting.erase(m_waiting.begin() + static_cast<std::ptrdiff_t>(m_inFlight));
    }
    m_waiting.push_back(event.dump());
}

std::string ServerAnalytics::InstallId() {
    if (!m_install.empty()) return m_install;
    std::string kept;
    // A stored id counts only as exactly 32 lowercase hex digits; anything else is replaced by a
    // new one. Without a store, the id lasts as long as this object.
    if (m_store != nullptr && m_store->Read(kInstallName, &kept) && kept.size() == 32 &&
        kept.find_first_not_of("0123456789abcdef") == std::string::npos) {
        return m_install = kept;
    }
    std::random_device device;
    constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) m_install += kHex[device() % 16];
    std::string error;
    if (m_store != nullptr) m_store->Write(kInstallName, m_install, &error);
    return m_install;
}

void ServerAnalytics::Pump(double nowSeconds) {
    // Kept for the answer's callback, which is given no time of its own.
    m_now = nowSeconds;
    if (Off()) {
        // Turned off: what waits is not sent later either.
        if (m_inFlight == 0) m_waiting.clear();
        return;
    }
    if (m_waiting.empty()) {
        m_firstWaitingAt = -1.0;
        return;
    }
    // The wait is counted from the first Pump that finds an event waiting.
    if (m_firstWaitingAt < 0.0) m_firstWaitingAt = nowSeconds;
    if (m_online == nullptr || m_inFlight > 0 || nowSeconds < m_retryAt) return;
    const bool full = m_waiting.size() >= kBatchEvents;
    if (!full && nowSeconds - m_firstWaitingAt < kBatchSeconds) return;
    // A backlog goes out up to 40 at a time. Of 45 waiting, 40 go and 5 stay, to be sent once 20
    // wait or 30 seconds have passed since the answer.
    m_inFlight = std::min(m_waiting.size(), kBatchEvents * 2);
    std::string body = "{\"install\":\"" + InstallId() + "\"";
    const std::string_view language =
        m_preferences.HasKey(keys::kLanguage)
            ? PlatformLanguageName(static_cast<PlatformLanguage>(m_preferences.GetInt(keys::kLanguage)))
            : std::string_view();
    if (!language.empty()) body += ",\"language\":\"" + std::string(language) + "\"";
    body += ",\"events\":[";
    // The entries are JSON already, so they are joined with commas as they stand.
    for (std::size_t i = 0; i < m_inFlight; ++i) body += (i == 0 ? "" : ",") + m_waiting[i];
    body += "]}";
    // The callback uses this object, which must still exist when the answer comes.
    m_online->PostEvents(std::move(body), [this](int status) {
        // Kept (202), or refused for good (a 4xx other than too many requests): done with it.
        // No answer, a busy or failing server: sent again later, the same events.
        const bool done = status == 202 || (status >= 400 && status < 500 && status != 429);
        if (done) {
            m_waiting.erase(m_waiting.begin(), m_waiting.begin() + static_cast<std::ptrdiff_t>(m_inFlight));
            m_firstWaitingAt = m_waiting.empty() ? -1.0 : m_now;
        } else {
            // m_firstWaitingAt stays as it was, so the retry is due as soon as this time passes:
            // after a failure at 100, at 130.
            m_retryAt = m_now + kBatchSeconds;
        }
        // Cleared last, since the erase above needs the count; the next batch can then go.
        m_inFlight = 0;
    });
}

}  // namespace zorblent
