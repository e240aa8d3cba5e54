/*
 * Turns the browser's polled pad states into button changes for the session. Poll compares each
 * sample with m_held and reports the differences; a disconnect clears that pad's entry. Register
 * must have succeeded first, or Poll does nothing.
 */
#include "hosts/web/WebGamepads.h"

#include <cstring>

namespace zorblent {

namespace {

// The standard layout's button of each PadButton, in its order.
constexpr std::array<int, 7> kStandardButtons = {0, 1, 9, 4, 5, 14, 15};

EM_BOOL OnConnected(int, const EmscriptenGamepadEvent*, void*) {
    return EM_TRUE;  // the next poll reads it
}

}  // namespace

void WebGamepads::Register() {
    // A browser offers no pads to a page that does not listen for them.
    m_registered = emscripten_set_gamepadconnected_callback(this, EM_TRUE, &OnConnected) == EMSCRIPTEN_RESULT_SUCCESS;
    emscripten_set_gamepaddisconnected_callback(this, EM_TRUE, &WebGamepads::OnDisconnected);
}

EM_BOOL WebGamepads::OnDisconnected(int, const EmscriptenGamepadEvent* event, void* self) {
    static_cast<WebGamepads*>(self)->Release(event->index);
    return EM_TRUE;
}

void WebGamepads::Release(int pad) {
    // The browser's index may lie beyond the slots of m_held.
    if (pad < 0 || pad >= kMostPads) return;
    // With the slot cleared, a button already down on the next pad there is reported as a new
    // press.
    m_held[static_cast<std::size_t>(pad)].fill(false);
    m_session.PadRemoved(pad);
}

void WebGamepads::Poll() {
    // The status calls below read the snapshot taken by this sample, so it comes first.
    if (!m_registered || emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = emscripten_get_num_gamepads();
    for (int pad = 0; pad < count && pad < kMostPads; ++pad) {
        EmscriptenGamepadEvent state;
        if (emscripten_get_gamepad_status(pad, &state) != EMSCRIPTEN_RESULT_SUCCESS || !state.connected) continue;
        // The indices in kStandardButtons have their meaning only under this mapping.
        if (std::strcmp(state.mapping, "standard") != 0) continue;
        std::array<bool, kButtons>& held = m_held[static_cast<std::size_t>(pad)];
        for (std::size_t b = 0; b < kStandardButtons.size(); ++b) {
            const int index = kStandardButtons[b];
            // A button the pad lacks reads as up: with 10 buttons, index 14 is false.
            const bool down = index < state.numButtons && state.digitalButton[index] != 0;
            if (down == held[b]) continue;
            held[b] = down;
            m_session.PadButtonChanged(pad, static_cast<PadButton>(b), down);
        }
    }
}

}  // namespace zorblent
