// The game-services clients' own screens (the local client's and the online one's), the
// leaderboard of a stage and the achievements, drawn by the game's renderer over the game: a dimmed cover that catches
// every press, a title, the rows, and a back button. A board whose client offers runs to watch
// draws a row to a line, with a play button beside each run, and a notice line below. The elements are added to the end
// of the scene (so they are drawn last, on top) and hidden until the client opens a screen; the host then keeps the
// game's input away and closes the screen on the back button or Escape.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/services/ServicesScreenModel.h"
#include "platform/Scene.h"

namespace zorblent {

class LocalServicesScreen {
public:
    // How a text is shown in the player's language (the game's text table); unchanged when unset.
    using Translate = std::function<std::string_view(std::string_view)>;

    // Adds the screen's elements to the scene, before the renderer and the pointer first see it.
    void AddTo(Scene& scene);
    void SetTranslate(Translate translate) { m_translate = std::move(translate); }
    // The font a role ("body", "heading") draws with in the player's language (a CJK language
    // draws both with its own face); the role itself when unset.
    using FontFor = std::function<std::string_view(std::string_view)>;
    void SetFonts(FontFor fontFor) { m_fontFor = std::move(fontFor); }
    // What unlocks an achievement, in the player's language, shown under the achievements while one
    // is still locked: the rule is the game's, not the client's. Nothing is shown when unset.
    using AchievementHint = std::function<std::string()>;
    void SetAchievementHint(AchievementHint hint) { m_achievementHint = std::move(hint); }

    // Per frame, before drawing: shows the screen the client has open, with fresh contents when
    // it was just opened, or hides it. True while a screen is open.
    bool Update(const ServicesScreenModel& client);
    bool IsOpen() const { return m_open; }
    // The element whose press closes the screen.
    const Element* BackButton() const { return m_back; }
    const Element* Root() const { return m_root; }
    // The board row whose watch button `clicked` is, or -1.
    int WatchedRow(const Element* clicked) const;
    // Lines a board of watchable runs shows, each with its own watch button: the top, a gap and the
    // player's place with its neighbours.
    static constexpr int kBoardLines = 16;

private:
    std::string_view T(std::string_view text) const { return m_translate ? m_translate(text) : text; }
    void Fill(const ServicesScreenModel& client);
    // A board with runs to watch, a row to a line; false (and the lines hidden) for any other.
    bool FillLines(const ServicesScreenModel& client);

    struct Line {
        Element* line = nullptr;
        Element* text = nullptr;
        Element* watch = nullptr;
        int row = -1;  // the board row it shows; -1 for the gap
    };

    Element* m_root = nullptr;
    Element* m_title = nullptr;
    Element* m_rows = nullptr;
    Element* m_back = nullptr;
    Element* m_notice = nullptr;
    Element* m_hint = nullptr;
    Element* m_footnote = nullptr;
    std::array<Line, kBoardLines> m_lines;
    Translate m_translate;
    FontFor m_fontFor;
    AchievementHint m_achievementHint;
    unsigned m_generation = ~0u;
    bool m_open = false;
};

}  // namespace zorblent
