// Which game-services client the game is given: the online one over the host's transport to the
// score server when the host has one, else the local one. The online client keeps its account and
// waiting reports in the host's store and asks the session for the replays it reports and for the
// runs the board offers to watch.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/LocalGameServices.h"
#include "engine/services/online/OnlineGameServices.h"
#include "platform/Log.h"

namespace zorblent {

// The host's own kind of transport to the score server at `address`; none when no address is set
// or the host cannot use it, which is said: the scores then stay on this device.
template <class Transport>
std::unique_ptr<HttpTransport> OpenScoreServer(const std::string& address) {
    if (address.empty()) return nullptr;
    std::string error;
    std::unique_ptr<HttpTransport> transport = Transport::Open(address, &error);
    if (!transport) LogWarning("score server", error + "; the scores stay on this device");
    return transport;
}

class ServicesChoice {
public:
    explicit ServicesChoice(LocalGameServices& local) : m_local(local) {}

    // With no transport the local client stays chosen.
    GameServices& Choose(std::unique_ptr<HttpTransport> transport, ByteStore& onlineStore, AnswerQueue& answers,
                         const BuildSettings& settings, OnlineOptions options);
    GameServices& chosen();
    // The model the services' own screen shows: the chosen client's.
    ServicesScreenModel& screenModel();
    OnlineGameServices* online() const { return m_online.get(); }
    // What loading the clients' kept files found (reported, not fatal).
    std::vector<std::string> Load();
    // The online client's replies that arrived, acted on between frames.
    void Pump(double nowSeconds);

private:
    LocalGameServices& m_local;
    std::unique_ptr<HttpTransport> m_transport;
    std::unique_ptr<OnlineGameServices> m_online;
};

}  // namespace zorblent
