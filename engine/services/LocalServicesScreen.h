// The game-services clients' own screens (the local client's and the online one's), the
// leaderboard of a stage and the achievements, drawn by the game's renderer over the game: a dimmed cover that catches
// every press, a title, the rows, and a back button. A board of the player's row alone (the local
// client's) is one text; one with other players' rows or runs to watch draws a row to a line, the
// player's own in gold, with a play button beside each run, a page
// at a time (a line stays as tall as a finger is wide on the smallest phone, so a long board turns
// pages rather than shrinking them), and a notice line below. A client that takes names adds a
// button that asks for the player's. The elements are added to the end of the scene (so they are
// drawn last, on top) and hidden until the client opens a screen; the host then keeps the game's
// input away and closes the screen on the back button or Escape.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/OverlayParts.h"
#include "engine/services/ServicesScreenModel.h"
#include "platform/Scene.h"

namespace zorblent {

class LocalServicesScreen {
public:
    // Adds the screen's elements to the scene, before the renderer and the pointer first see it.
    void AddTo(Scene& scene);
    void SetWords(OverlayWords words) { m_words = std::move(words); }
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
    // The button that asks for the player's name (shown on a board whose client takes names).
    const Element* NameButton() const { return m_name; }
    // Turns the board's page when `clicked` is one of its page buttons; true when it was.
    bool TurnPage(const Element* clicked);
    int Page() const { return m_page; }
    // Lines a board of watchable runs shows, each with its own watch button: the top, a gap and the
    // player's place with its neighbours.
    static constexpr int kBoardLines = 16;
    // Lines a page shows: each is 170 units tall, over the 150 (44 CSS pixels on a phone 320
    // wide) that a finger needs.
    static constexpr int kLinesPerPage = 5;

private:
    std::string_view T(std::string_view text) const { return m_words.T(text); }
    void Fill(const ServicesScreenModel& client);
    // A board with runs to watch or other players' rows, a row to a line; false (and the lines
    // hidden) for any other.
    bool FillLines(const ServicesScreenModel& client);
    // Places the lines of the page shown, and the page buttons.
    void LayOutPage();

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
    Element* m_name = nullptr;
    Element* m_previousPage = nullptr;
    Element* m_nextPage = nullptr;
    Element* m_footnote = nullptr;
    std::array<Line, kBoardLines> m_lines;
    std::size_t m_usedLines = 0;
    int m_page = 0;
    int m_shownStage = -1;  // the board last filled, whose page is kept while it stays open
    OverlayWords m_words;
    AchievementHint m_achievementHint;
    unsigned m_generation = ~0u;
    bool m_open = false;
};

}  // namespace zorblent
