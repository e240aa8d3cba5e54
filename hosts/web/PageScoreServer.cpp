/*
 * Starts from the packed address and replaces it only when the page's storage holds one that
 * parses and is loopback. Each other path returns the packed server, so a bad entry costs a
 * warning and not the scores.
 */
#include "hosts/web/PageScoreServer.h"

#include "engine/services/online/ServerAddress.h"
#include "hosts/web/WebStorage.h"
#include "platform/Log.h"

namespace zorblent {

PageScoreServer ChoosePageScoreServer(const std::string& packed) {
    PageScoreServer game{packed, "zorblent/online/"};
    std::string error;
    const std::optional<std::string> stored = ReadWebStorage(PageScoreServer::kStorageKey, &error);
    // An empty entry counts as none, without a warning.
    if (!stored || stored->empty()) return game;
    const std::optional<ServerAddress> parsed = ParseServerAddress(*stored, &error);
    if (!parsed) {
        LogWarning("score server", std::string(PageScoreServer::kStorageKey) + ": " + error);
        return game;
    }
    if (!parsed->loopback) {
        LogWarning("score server", std::string(PageScoreServer::kStorageKey) + ": \"" + *stored +
                                       "\" is not on this machine's loopback (localhost, 127.0.0.1, [::1]); the "
                                       "page stays with its own score server");
        return game;
    }
    // The parsed form only decides; the address goes on exactly as it was stored.
    return {*stored, "zorblent/loopback-online/"};
}

}  // namespace zorblent
