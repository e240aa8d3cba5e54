// The score server the page plays against. The packed settings name the game's own; a developer
// or a test on this machine points the page at a server of its own by storing its address in the
// page's local storage under "zorblent/score-server". A link cannot do that (only a script of the
// game's own origin, or the player at the browser's console, writes the page's storage), and the
// stored address is taken only when it names this machine's loopback, so no stored or planted
// value can send a player's rounds, account or events to another machine. A page on a loopback
// server keeps its online account apart from the game's own: the secret the game's server gave
// the device is never sent to a server of a developer's.
#pragma once

#include <string>

namespace zorblent {

struct PageScoreServer {
    static constexpr const char* kStorageKey = "zorblent/score-server";

    std::string address;      // "" for none: the scores stay on this device
    std::string storePrefix;  // the local-storage prefix of the online client's account and queue
};

// The stored loopback server when there is one, else the packed settings' `packed`; a stored
// address that is not taken is logged with the reason.
PageScoreServer ChoosePageScoreServer(const std::string& packed);

}  // namespace zorblent
