// Where the game's analytics events go: to the game's score server when one is set, in batches
// sent between frames through the online client (POST /v1/events), else to the host's own
// analytics (the desktop's analytics.jsonl); nowhere while the player has turned analytics off
// (the saved AnalyticsOff, or the build's settings). A batch names the device by an anonymous
// install id, drawn at random once and kept in the online client's store, and the game's language.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage/ByteStore.h"
#include "platform/Preferences.h"
#include "platform/Services.h"

namespace zorblent {

class OnlineGameServices;

class ServerAnalytics : public Analytics {
public:
    static constexpr std::string_view kInstallName = "analytics-install.txt";
    // A batch goes when this many events wait, or the first of them has waited this long.
    static constexpr std::size_t kBatchEvents = 20;
    static constexpr double kBatchSeconds = 30.0;
    // At most this many wait (a server away for long): past it the oldest are let go.
    static constexpr std::size_t kMostWaiting = 200;

    ServerAnalytics(Analytics& local, PreferencesStore& preferences) : m_local(local), m_preferences(preferences) {}

    // The build's settings (or the command line) turn analytics off, whatever the player saved.
    void SetOffBySettings(bool off) { m_offBySettings = off; }
    // From then on the events go to the server through `online` (null: they stay local).
    void UseServer(OnlineGameServices* online, ByteStore* store);
    // Between frames: sends the batch that is due, if none is on its way.
    void Pump(double nowSeconds);

    void CustomEvent(std::string_view name, std::span<const AnalyticsParam> params) override;

    bool Off() const;
    std::size_t Waiting() const { return m_waiting.size(); }

private:
    std::string InstallId();

    Analytics& m_local;
    PreferencesStore& m_preferences;
    bool m_offBySettings = false;
    OnlineGameServices* m_online = nullptr;
    ByteStore* m_store = nullptr;
    std::string m_install;
    std::vector<std::string> m_waiting;  // each event as JSON
    std::size_t m_inFlight = 0;          // the first this many of m_waiting are on their way
    double m_now = 0.0;
    double m_firstWaitingAt = -1.0;
    double m_retryAt = 0.0;
};

}  // namespace zorblent
