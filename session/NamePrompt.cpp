/*
 * Keeps the prompt's state in three strings (typed, being composed, refusal) and two flags, and
 * redraws the scene elements from them in Refresh. AddTo builds the elements once, hidden; Open
 * and Close then show and hide them. Edits are ignored unless the prompt is open and not sending,
 * so the name on its way can't change under the player. Each way of putting text in cuts it by
 * whole UTF-8 characters, never in the middle of one.
 */
#include "session/NamePrompt.h"

#include "platform/Utf8.h"

namespace zorblent {

namespace {

constexpr Color kInk{0.07f, 0.07f, 0.09f, 1.0f};
constexpr Color kProblemColor{1.0f, 0.55f, 0.5f, 1.0f};
constexpr Color kComposingColor{0.7f, 0.85f, 1.0f, 1.0f};

std::size_t Characters(std::string_view text) {
    std::size_t n = 0;
    // DecodeUtf8 moves i past the character it reads, so "é" (two bytes) adds one to n.
    for (std::size_t i = 0; i < text.size(); ++n) DecodeUtf8(text, i);
    return n;
}

// Index just past the first `count` characters of `text`.
std::size_t PrefixBytes(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    // Text shorter than count ends the loop early, and the result is then its whole size.
    for (std::size_t n = 0; n < count && i < text.size(); ++n) DecodeUtf8(text, i);
    return i;
}

}  // namespace

// AddTo must have run first: m_root is used here without the null check that Close and Refresh
// make.
void NamePrompt::Open(std::string_view current) {
    m_open = true;
    m_sending = false;
    // A current name over the limit is cut like typed text, so m_text starts within the bound.
    m_text.assign(current.substr(0, PrefixBytes(current, kMostTypedCharacters)));
    m_composing.clear();
    m_problemText.clear();
    m_root->SetActive(true);
    Refresh();
}

void NamePrompt::AddTo(Scene& scene) {
    m_root = &AddOverlayRoot(scene, "namePrompt", {0.02f, 0.02f, 0.05f, 0.96f});
    // The field, the box the host's own text entry goes over, with the title above it.
    m_field = &scene.Add("namePromptField", m_root);
    m_field->rect = CentredAt(0.62f, 940.0f, 180.0f);
    m_field->image = ImagePart{"rounded", {1.0f, 1.0f, 1.0f, 0.14f}, false};
    m_fieldText = &scene.Add("namePromptFieldText", m_field);
    m_fieldText->rect = StretchedIn(60.0f);
    m_fieldText->text = FittedText("body", 72);
    m_title = &scene.Add("namePromptTitle", m_root);
    m_title->rect = CentredAt(0.76f, 960.0f, 200.0f);
    m_title->text = FittedText("heading", 84);

    m_problem = &scene.Add("namePromptProblem", m_root);
    m_problem->rect = CentredAt(0.515f, 960.0f, 150.0f);
    m_problem->text = FittedText("body", 52);
    m_problem->text->color = kProblemColor;

    const auto button = [&](const char* name, float y, const char* sprite, Color color, Color ink) {
        Element& b = scene.Add(name, m_root);
        b.rect = CentredAt(y, 600.0f, 170.0f);
        b.image = ImagePart{sprite, color, false};
        b.button = ButtonPart{};
        // The label must stay the button's first child, because Refresh reaches it through
        // children.front().
        Element& label = scene.Add(std::string(name) + "Text", &b);
        label.rect = StretchedIn(60.0f);
        label.text = FittedText("heading", 72);
        label.text->color = ink;
        return &b;
    };
    m_confirm = button("namePromptConfirm", 0.4f, "pill", Color::White(), kInk);
    m_cancel = button("namePromptCancel", 0.29f, "pillRing", Color::White(), Color::White());
    m_root->SetActive(false);
}

void NamePrompt::Close() {
    m_open = false;
    m_sending = false;
    m_composing.clear();
    // Close may come before AddTo, when there is no element to hide yet.
    if (m_root != nullptr) m_root->SetActive(false);
}

void NamePrompt::Type(std::string_view utf8) {
    if (!m_open || m_sending) return;
    // The min keeps the unsigned subtraction from wrapping below zero. With the text three
    // characters short of the limit, a paste of ten adds its first three; at the limit, room is 0
    // and nothing is added.
    const std::size_t room = kMostTypedCharacters - std::min(kMostTypedCharacters, Characters(m_text));
    m_text.append(utf8.substr(0, PrefixBytes(utf8, room)));
    // Text that arrives takes the place of what was being composed, which would otherwise be drawn
    // twice.
    m_composing.clear();
    m_problemText.clear();
    Refresh();
}

void NamePrompt::Compose(std::string_view utf8) {
    if (!m_open || m_sending) return;
    // Each call replaces the whole composition. It is bounded by itself and leaves m_text alone,
    // so dropping it loses nothing typed.
    m_composing.assign(utf8.substr(0, PrefixBytes(utf8, kMostTypedCharacters)));
    Refresh();
}

void NamePrompt::Replace(std::string_view utf8) {
    if (!m_open || m_sending) return;
    m_text.assign(utf8.substr(0, PrefixBytes(utf8, kMostTypedCharacters)));
    m_composing.clear();
    m_problemText.clear();
    Refresh();
}

void NamePrompt::Backspace() {
    if (!m_open || m_sending || m_text.empty() || Composing()) return;
    // Back over the continuation bytes to the character's first byte.
    std::size_t end = m_text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80) --end;
    // For "aé" (bytes 61 C3 A9), end starts at 2, steps back over A9 to 1, and the erase leaves
    // "a".
    m_text.erase(end);
    m_problemText.clear();
    Refresh();
}

void NamePrompt::ShowProblem(std::string_view problem) {
    m_problemText.assign(problem);
    Refresh();
}

void NamePrompt::SetSending(bool sending) {
    m_sending = sending;
    // Only the start of sending clears the refusal, so one set before SetSending(false) is still
    // there to show afterwards.
    if (sending) m_problemText.clear();
    Refresh();
}

void NamePrompt::SetHostShowsField(bool shows) {
    m_hostShowsField = shows;
    // While closed, the flag is just kept; the next Open refreshes with it.
    if (m_open) Refresh();
}

void NamePrompt::Refresh() {
    if (m_root == nullptr) return;
    const std::string body = m_words.Font("body"), heading = m_words.Font("heading");
    m_title->text->font = heading;
    m_title->text->Set(T("YOUR NAME ON THE BOARD"));
    m_fieldText->text->font = body;
    const std::string shown = m_text + m_composing;
    m_fieldText->text->Set(m_hostShowsField ? std::string() : m_words.Drawn(shown, body));
    // An input method's text stands apart until it is chosen.
    m_fieldText->text->color = m_composing.empty() ? Color::White() : kComposingColor;
    m_problem->text->font = body;
    m_problem->text->color = m_sending ? Color::White() : kProblemColor;
    // The one line serves both uses, and sending wins over a refusal.
    m_problem->text->Set(m_sending ? T("SAVING...") : std::string_view(m_problemText));
    for (Element* b : {m_confirm, m_cancel}) b->children.front()->text->font = heading;
    m_confirm->children.front()->text->Set(T("SAVE"));
    m_cancel->children.front()->text->Set(T("CANCEL"));
}

}  // namespace zorblent
