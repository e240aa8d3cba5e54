// Gamepads on the desktop through SDL's game-controller layer, which names the buttons of every
// known pad by the usual layout: each pad is opened as it is plugged in (those already there when
// the layer starts arrive the same way) and closed as it is pulled out, and its buttons reach the
// session as the keyboard's keys do. A pad pulled out lets go of what it held.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "session/GameSession.h"

namespace zorblent {

class SdlGamepads {
public:
    explicit SdlGamepads(GameSession& session) : m_session(session) {}
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Starts SDL's game-controller layer; false with SDL's reason (the game plays on without pads).
    bool Start(std::string* error);
    // A pad plugged in or pulled out, or a pad's button; other events are not the pads'.
    void Handle(const SDL_Event& event);
    int Count() const { return static_cast<int>(m_pads.size()); }

private:
    void Added(int deviceIndex);
    void Removed(SDL_JoystickID id);

    GameSession& m_session;
    std::vector<SDL_GameController*> m_pads;
    bool m_started = false;
};

}  // namespace zorblent
