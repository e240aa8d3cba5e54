// The log of a player's build: every line on standard error as "zorblent: area: message", the
// form the desktop's and the browser's consoles have always shown (the web build's standard error
// is the page's console).
#pragma once

namespace zorblent {

// Sets the player's log as the sink in force.
void UseHostLog();

}  // namespace zorblent
