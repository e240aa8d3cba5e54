/*
 * Builds the online client when Choose gets a transport; from then on chosen, screenModel, Load
 * and Pump use it, and until then the local client serves.
 */
#include "session/ServicesChoice.h"

#include <utility>

namespace zorblent {

GameServices& ServicesChoice::Choose(std::unique_ptr<HttpTransport> transport, ByteStore& onlineStore,
                                     AnswerQueue& answers, const BuildSettings& settings, OnlineOptions options) {
    if (!transport) return m_local;
    m_transport = std::move(transport);
    // The client is handed a reference to the transport, so m_transport must own it first.
    m_online = std::make_unique<OnlineGameServices>(*m_transport, onlineStore, answers, settings, std::move(options));
    return *m_online;
}

GameServices& ServicesChoice::chosen() {
    if (m_online) return *m_online;
    return m_local;
}

ServicesScreenModel& ServicesChoice::screenModel() {
    if (m_online) return *m_online;
    return m_local;
}

std::vector<std::string> ServicesChoice::Load() {
    std::vector<std::string> problems = m_local.Load();
    // The local client's problems come first, even when the online one is chosen.
    if (m_online)
        for (std::string& p : m_online->Load()) problems.push_back(std::move(p));
    return problems;
}

void ServicesChoice::Pump(double nowSeconds) {
    if (m_online) m_online->Pump(nowSeconds);
}

}  // namespace zorblent
