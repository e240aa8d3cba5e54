/*
 * Feeds SDL's controller events to the session, keeping one open handle per pad in m_pads. Handle
 * sends arrivals to Added and departures to Removed, and passes on the button changes that
 * kButtons can translate. A pad is opened by its device index but known afterwards by its instance
 * id, which button and removal events carry.
 */
#include "hosts/desktop/SdlGamepads.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace zorblent {

namespace {

constexpr std::pair<SDL_GameControllerButton, PadButton> kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
};

std::optional<PadButton> MapButton(std::uint8_t button) {
    for (const auto& [sdl, pad] : kButtons)
        if (sdl == button) return pad;
    // A button outside the table gives no value, so Handle drops it.
    return std::nullopt;
}

SDL_JoystickID IdOf(SDL_GameController* pad) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}

}  // namespace

SdlGamepads::~SdlGamepads() {
    // The handles are closed while the subsystem they belong to is still running.
    for (SDL_GameController* pad : m_pads) SDL_GameControllerClose(pad);
    if (m_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::Start(std::string* error) {
    if (m_started) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        *error = SDL_GetError();
        return false;
    }
    // Set only after SDL agrees, so the destructor never shuts down a subsystem that did not
    // start.
    m_started = true;
    return true;
}

void SdlGamepads::Added(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (pad == nullptr) return;
    // The layer tells of a pad once per index, but a pad already open is not opened twice.
    if (std::any_of(m_pads.begin(), m_pads.end(), [pad](SDL_GameController* p) { return p == pad; })) {
        // SDL handed back the same pointer with its reference count raised; this close returns the
        // extra reference and leaves the pad open.
        SDL_GameControllerClose(pad);
        return;
    }
    m_pads.push_back(pad);
}

void SdlGamepads::Removed(SDL_JoystickID id) {
    const auto it = std::find_if(m_pads.begin(), m_pads.end(), [id](SDL_GameController* p) { return IdOf(p) == id; });
    // A pad that never opened has no entry, and the session hears nothing of it.
    if (it == m_pads.end()) return;
    SDL_GameControllerClose(*it);
    m_pads.erase(it);
    m_session.PadRemoved(id);
}

void SdlGamepads::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Added(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            Removed(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const std::optional<PadButton> button = MapButton(event.cbutton.button))
                m_session.PadButtonChanged(event.cbutton.which, *button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default:
            break;
    }
}

}  // namespace zorblent
