// The page's events as the session's input: the canvas's touches and mouse in the drawing
// buffer's pixels, and the game's keys (the browser keeps every other key for itself).
#pragma once

#include <emscripten/html5.h>

#include "hosts/web/WebCanvas.h"
#include "session/GameSession.h"

namespace zorblent {

class WebInput {
public:
    WebInput(const WebCanvas& canvas, GameSession& session) : m_canvas(canvas), m_session(session) {}
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // From now on the page's events reach the session.
    void Register();

private:
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);

    const WebCanvas& m_canvas;
    GameSession& m_session;
};

}  // namespace zorblent
