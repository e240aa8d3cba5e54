// Gamepads on the web through the browser's Gamepad API. The browser has no events for a pad's
// buttons: their state is read once a frame, before the session's frame, and each change reaches
// the session as a press or a release, as the desktop's pads do. Only pads the browser maps to its
// standard layout are read (A is button 0, B 1, the shoulders 4 and 5, Start 9, the d-pad's sides
// 14 and 15); a pad pulled out lets go of what it held.
#pragma once

#include <emscripten/html5.h>

#include <array>

#include "session/GameSession.h"

namespace zorblent {

class WebGamepads {
public:
    explicit WebGamepads(GameSession& session) : m_session(session) {}
    WebGamepads(const WebGamepads&) = delete;
    WebGamepads& operator=(const WebGamepads&) = delete;

    // From now on the page's pads are followed.
    void Register();
    // Reads every pad's buttons; once a frame, before the session's frame.
    void Poll();

private:
    static constexpr int kMostPads = 4;
    static constexpr int kButtons = 7;  // the PadButtons, in their order

    static EM_BOOL OnDisconnected(int type, const EmscriptenGamepadEvent* event, void* self);
    void Release(int pad);

    GameSession& m_session;
    std::array<std::array<bool, kButtons>, kMostPads> m_held{};
    bool m_registered = false;
};

}  // namespace zorblent
