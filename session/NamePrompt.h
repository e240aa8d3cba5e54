// The prompt that asks for the player's name on the online boards: a title, the field with what the
// player typed (and, while an input method composes, the text it composes), a line for the reason
// a name was refused, and the buttons that confirm and cancel. It is drawn by the game's renderer
// over everything else, the services' screen included; the host only carries the typing (SDL's
// text input on the desktop, a real text field over the canvas on the web) and the session wires
// the buttons, Return and Escape to Confirm and Cancel.
//
// The prompt holds the text; whether it may be sent is the name rule's (platform/PlayerName.h),
// and sending it is the services client's. Typing is bounded (kMostTypedCharacters) so that a
// pasted page cannot grow it, but lets the player type past the rule's length to be told why.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/OverlayParts.h"
#include "platform/PlayerName.h"
#include "platform/Scene.h"

namespace zorblent {

class NamePrompt {
public:
    static constexpr std::size_t kMostTypedCharacters = 2 * kMostNameCharacters;

    // Adds the prompt's elements to the end of the scene, hidden.
    void AddTo(Scene& scene);
    void SetWords(OverlayWords words) { m_words = std::move(words); }

    // Opens on `current` (the name the boards show now, "" for none).
    void Open(std::string_view current);
    void Close();
    bool IsOpen() const { return m_open; }

    // What the player typed: characters appended (bounded), the input method's text being composed
    // (shown after the text, not yet part of it; empty when none), the whole text at once (a text
    // field of the host's own), and the last character taken back.
    void Type(std::string_view utf8);
    void Compose(std::string_view utf8);
    void Replace(std::string_view utf8);
    void Backspace();
    const std::string& Text() const { return m_text; }
    // An input method is composing: its Backspace and Return are its own, not the prompt's.
    bool Composing() const { return !m_composing.empty(); }

    // The refusal shown under the field (already in the player's words); empty for none.
    void ShowProblem(std::string_view problem);
    // While the name is on its way nothing more is sent; the line says so.
    void SetSending(bool sending);
    bool Sending() const { return m_sending; }
    // The field text the prompt draws itself; a host whose own text field shows the typing over it
    // turns that off.
    void SetHostShowsField(bool shows);

    const Element* Root() const { return m_root; }
    const Element* Field() const { return m_field; }
    const Element* ConfirmButton() const { return m_confirm; }
    const Element* CancelButton() const { return m_cancel; }

private:
    std::string_view T(std::string_view text) const { return m_words.T(text); }
    void Refresh();

    // The cover, its title, the field's box and text, the refusal's line, and the two buttons.
    Element *m_root = nullptr, *m_title = nullptr;
    Element *m_field = nullptr, *m_fieldText = nullptr, *m_problem = nullptr;
    Element *m_confirm = nullptr, *m_cancel = nullptr;
    OverlayWords m_words;
    std::string m_text, m_composing, m_problemText;
    bool m_open = false, m_sending = false, m_hostShowsField = false;
};

}  // namespace zorblent
