// The keys screen, reached from the options on hosts with a window: each row shows an action's
// chosen key; pressing a row makes it wait for a key (its key turns to "?" and the prompt under
// the rows asks for one), and the next key to go down is bound to that action
// (progress/KeyBindings.h says how a key taken from another action is traded). Escape leaves the
// waiting row as it was, as it leaves every screen; it is never bound.
#include <cctype>

#include "game/Game.h"
#include "game/progress/PreferenceKeys.h"

namespace zorblent {

namespace {

constexpr std::array<std::string_view, kBoundActionCount> kActionKeys = {keys::kKeyLeft, keys::kKeyRight,
                                                                         keys::kKeyConfirm, keys::kKeyBack};

// A key's name in the screen's capitals; Escape's for back's fixed key when back has no other.
std::string ShownKeyName(const Game& g, BoundAction action) {
    const int code = g.m_keyBindings.KeyOf(action);
    std::string name = g.m_platform.app.KeyName(code == keycode::kNone ? keycode::kEscape : code);
    if (name.empty()) name.push_back('?');
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

void SaveKeys(Game& g) {
    for (std::size_t i = 0; i < kActionKeys.size(); ++i)
        g.m_platform.preferences.SetInt(kActionKeys[i], g.m_keyBindings.Keys()[i]);
}

}  // namespace

// A saved key that a binding would refuse falls back to its action's default; a set that binds
// one key twice, which the screen never makes, falls back as a whole.
void Game::LoadKeyBindings() {
    std::array<int, kBoundActionCount> saved{};
    for (std::size_t i = 0; i < saved.size(); ++i) {
        saved[i] = m_platform.preferences.GetInt(kActionKeys[i], KeyBindings::kDefaults[i]);
        if (!KeyBindings::Bindable(saved[i])) saved[i] = KeyBindings::kDefaults[i];
    }
    if (!m_keyBindings.Restore(saved)) m_keyBindings.Reset();
}

void Game::RefreshKeysContents() {
    const std::array<Element*, kBoundActionCount> values = {keysLeftValue, keysRightValue, keysConfirmValue,
                                                            keysBackValue};
    for (int i = 0; i < kBoundActionCount; ++i) {
        Element* value = values[static_cast<std::size_t>(i)];
        if (i == m_keyCapture) {
            SetText(value, "?");
        } else {
            SetText(value, ShownKeyName(*this, static_cast<BoundAction>(i)));
        }
    }
    keysPrompt->SetActive(m_keyCapture >= 0);
}

void Game::CaptureKey(BoundAction action) {
    if (m_gameState != GameState::Keys) return;
    m_keyCapture = static_cast<int>(action);
    RefreshKeysContents();
    PlaySound(soundUICycle);
}

void Game::TickKeys() {
    const FrameInput& input = m_platform.time.Input();
    if (m_keyCapture < 0) {
        if (input.KeyDown(Key::Escape)) OnBackButton();
        return;
    }
    // A gamepad's back, which is no keyboard key, leaves the row waiting as Escape does.
    if (input.keyCodeDown == keycode::kNone && !input.KeyDown(Key::Escape)) return;
    const auto action = static_cast<BoundAction>(m_keyCapture);
    m_keyCapture = -1;
    if (input.keyCodeDown == keycode::kNone || !m_keyBindings.Bind(action, input.keyCodeDown)) {
        PlaySound(soundUIDenied);
    } else {
        SaveKeys(*this);
        PlaySound(soundUIAccept);
    }
    RefreshKeysContents();
}

void Game::OnOptionsKeysPressed() {
    if (m_gameState != GameState::Options || !m_platform.app.HasWindow()) return;
    SetGameState(GameState::Keys);
    PlaySound(soundUIAccept);
}

void Game::OnKeysLeftPressed() {
    CaptureKey(BoundAction::Left);
}

void Game::OnKeysRightPressed() {
    CaptureKey(BoundAction::Right);
}

void Game::OnKeysConfirmPressed() {
    CaptureKey(BoundAction::Confirm);
}

void Game::OnKeysBackPressed() {
    CaptureKey(BoundAction::Back);
}

}  // namespace zorblent
