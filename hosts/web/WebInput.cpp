/*
 * Turns browser events into calls on the game session. Register hands Emscripten the object itself
 * as user data, and the static handlers cast it back to reach the session and canvas, so the
 * object must live as long as the callbacks are set. Touch and mouse positions pass through the
 * canvas's ToPixels first; keys are translated by KeyCode. Each handler's result tells the browser
 * whether the event was consumed, which suppresses its default action.
 */
#include "hosts/web/WebInput.h"

#include <cstring>

#include "game/progress/KeyBindings.h"

namespace zorblent {

namespace {

constexpr const char* kCanvas = "#canvas";

// The key's USB HID usage from the browser's code for its place on the keyboard; 0 for a key the
// game never reads as one of its own.
int KeyCode(const char* code) {
    // "KeyC" gives kA + 2, as HID letters run in order. The checks stop at the first mismatch, so
    // a bare "Key" is never read past its terminator, and a longer name is refused by the last
    // one.
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == '\0')
        return keycode::kA + (code[3] - 'A');
    struct Entry {
        const char* code;
        int usage;
    };
    static constexpr Entry kKeys[] = {
        {"Space", keycode::kSpace},   {"Enter", keycode::kReturn},        {"NumpadEnter", keycode::kKeypadEnter},
        {"Escape", keycode::kEscape}, {"ArrowLeft", keycode::kLeftArrow}, {"ArrowRight", keycode::kRightArrow},
    };
    for (const Entry& e : kKeys)
        if (std::strcmp(code, e.code) == 0) return e.usage;
    return keycode::kNone;
}

}  // namespace

void WebInput::Register() {
    // Returning true from the canvas's touch handlers keeps the browser from scrolling, zooming or
    // making mouse events of them.
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &WebInput::OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &WebInput::OnMouse);
    emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, &WebInput::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::OnMouse);
    emscripten_set_mouseleave_callback(kCanvas, this, EM_TRUE, &WebInput::OnMouse);
    // Keys are heard on the window because a canvas gets key events only while it has the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebInput::OnKey);
}

EM_BOOL WebInput::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    GameSession& session = static_cast<WebInput*>(self)->m_session;
    const WebCanvas& canvas = static_cast<WebInput*>(self)->m_canvas;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        // The list also holds fingers that did not cause this event: when a third finger lands
        // beside two resting ones, only the third may be reported as down.
        if (!t.isChanged) continue;
        const Vec2 p = canvas.ToPixels(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) session.TouchDown(t.identifier, p);
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) session.TouchMove(t.identifier, p);
        // A touch the browser cancels gets no end event, so it is lifted here too; otherwise the
        // session would keep that finger down.
        if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) session.TouchUp(t.identifier, p);
    }
    return EM_TRUE;
}

EM_BOOL WebInput::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    GameSession& session = static_cast<WebInput*>(self)->m_session;
    const Vec2 p = static_cast<WebInput*>(self)->m_canvas.ToPixels(static_cast<double>(event->targetX),
                                                                   static_cast<double>(event->targetY));
    // Tells which button changed, so it has meaning only for presses and releases; a move reports
    // 0 even with no button held.
    const bool leftButton = event->button == 0;
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSELEAVE:
            // Only the hover ends here. A drag in progress stays down until the window hears the
            // button's release.
            session.Hover({}, false);
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (leftButton) session.PointerDown(GameSession::kMouseFinger, p);
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            // Released anywhere on the page, so a drag that left the canvas still ends.
            if (leftButton) session.PointerUp(GameSession::kMouseFinger, p);
            // This listener covers the whole window, so the release is left for the page's other
            // elements to use.
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            session.Hover(p, true);
            // The held buttons are a bit mask with the left one in bit 0: left and right together
            // give 3 and drag, right alone gives 2 and only hovers.
            if ((event->buttons & 1) != 0) session.PointerMove(GameSession::kMouseFinger, p);
            break;
        default:
            break;
    }
    return EM_TRUE;
}

EM_BOOL WebInput::OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    const int code = KeyCode(event->code);
    // Refused before the session is asked, so keys such as Tab or F5 keep their browser action.
    if (code == keycode::kNone) return EM_FALSE;
    // The browser's own keys keep working: only the game's are taken from it.
    return static_cast<WebInput*>(self)->m_session.KeyboardKey(code, type == EMSCRIPTEN_EVENT_KEYDOWN, event->repeat)
               ? EM_TRUE
               : EM_FALSE;
}

}  // namespace zorblent
