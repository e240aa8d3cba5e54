// The rounds the host keeps as replays, as far as the game needs them: whether the best round of a
// stage can be watched, and asking to watch it. Watching is the host's business (it plays the
// replay on a game of its own, so nothing of this game's progress changes); the game only offers it.
#pragma once

namespace zorblent {

class ReplayShelf {
public:
    virtual ~ReplayShelf() = default;
    virtual bool HasBestRound(int stage) = 0;
    // Starts watching it, between frames; nothing happens when it cannot be read.
    virtual void WatchBestRound(int stage) = 0;
};

}  // namespace zorblent
