#include "engine/services/LocalServicesScreen.h"

#include <algorithm>
#include <string>

namespace zorblent {

namespace {

// Anchors on opposite corners of the parent make the rectangle follow the parent's size. With
// them, sizeDelta is a difference from that size, so a negative one set afterwards shrinks the
// element inside its parent.
RectPlacement Stretch() {
    RectPlacement r;
    r.anchorMin = {0.0f, 0.0f};
    r.anchorMax = {1.0f, 1.0f};
    r.sizeDelta = {0.0f, 0.0f};
    return r;
}

// Both anchors sit on one point, centred across and at anchorY of the parent's height, so
// sizeDelta is here the plain width and height.
RectPlacement At(float anchorY, float width, float height) {
    RectPlacement r;
    r.anchorMin = r.anchorMax = {0.5f, anchorY};
    r.sizeDelta = {width, height};
    return r;
}

TextPart Text(const char* font, int size, TextAnchor alignment) {
    TextPart t;
    t.font = font;
    t.fontSize = size;
    t.bestFit = true;
    // Integer division: size 96 may shrink to 32 and size 54 to 18. The upper bound is the asked
    // size, so a short text does not grow past it.
    t.bestFitMinSize = size / 3;
    t.bestFitMaxSize = size;
    t.alignment = alignment;
    t.richText = false;
    return t;
}

constexpr Color kOwnRowColor{1.0f, 0.784f, 0.239f, 1.0f};
// Canvas units added to the cover on each axis, as the scene's full-screen backdrops have: far wider
// than the letterbox bars of a wide window.
constexpr float kCoverBleed = 8000.0f;
// From the top of the rows' box to the centre of the achievements' hint: five lines and a gap.
constexpr float kHintBelowRowsTop = 660.0f;

// Tenths of a second as the game shows times: "123.4".
std::string Tenths(std::int64_t score) {
    // 1234 gives "123.4" and 7 gives "0.7".
    return std::to_string(score / 10) + "." + std::to_string(score % 10);
}

// One line a row, "12.  NAME   123.4"; a gap in the ranks (the top, then the player's place) shows
// as a line of dots.
std::string BoardText(std::span<const ServicesBoardRow> rows) {
    std::string text;
    std::int64_t previous = 0;
    for (const ServicesBoardRow& row : rows) {
        if (!text.empty()) text += '\n';
        // A previous rank of 0 means no row has been written yet, so a board that starts at rank 5
        // gets no dots above it. Rank 57 after rank 10 gets them; rank 11 after rank 10 does not.
        if (previous != 0 && row.rank > previous + 1) text += "...\n";
        text += std::to_string(row.rank) + ".  " + row.name + "   " + Tenths(row.score);
        previous = row.rank;
    }
    return text;
}

}  // namespace

void LocalServicesScreen::AddTo(Scene& scene) {
    m_root = &scene.Add("servicesScreen", nullptr);
    m_root->rect = Stretch();
    // The cover is a button without an action: presses on it reach nothing below. It reaches far
    // past the canvas, so a wide window's letterbox bars are dimmed too, not just the portrait column.
    Element& cover = scene.Add("servicesScreenCover", m_root);
    cover.rect = Stretch();
    cover.rect.sizeDelta = {kCoverBleed, kCoverBleed};
    cover.image = ImagePart{"", {0.02f, 0.02f, 0.05f, 0.92f}, false};
    cover.button = ButtonPart{};
    cover.button->colors.highlighted = cover.button->colors.pressed = Color::White();

    m_title = &scene.Add("servicesScreenTitle", m_root);
    m_title->rect = At(0.82f, 960.0f, 260.0f);
    m_title->text = Text("heading", 96, TextAnchor::MiddleCenter);

    m_rows = &scene.Add("servicesScreenRows", m_root);
    m_rows->rect = At(0.46f, 900.0f, 820.0f);
    m_rows->text = Text("body", 60, TextAnchor::UpperCenter);
    m_rows->text->lineSpacing = 1.3f;

    // The board's lines, laid out from the top of the rows' box when a board with runs to watch fills them.
    for (int i = 0; i < kBoardLines; ++i) {
        Line& line = m_lines[static_cast<std::size_t>(i)];
        const std::string n = std::to_string(i);
        line.line = &scene.Add("servicesScreenLine" + n, m_root);
        line.text = &scene.Add("servicesScreenLine" + n + "Text", line.line);
        line.text->text = Text("body", 60, TextAnchor::MiddleLeft);
        line.watch = &scene.Add("servicesScreenWatch" + n, line.line);
        line.watch->image = ImagePart{"circle", Color::White(), false};
        line.watch->button = ButtonPart{};
        Element& icon = scene.Add("servicesScreenWatch" + n + "Icon", line.watch);
        icon.rect = Stretch();
        icon.rect.sizeDelta = {-24.0f, -24.0f};
        icon.image = ImagePart{"icon:play", {0.07f, 0.07f, 0.09f, 1.0f}, false};
        line.line->SetActive(false);
    }

    // Under the five achievements' lines, which the rows' text starts at its top.
    m_hint = &scene.Add("servicesScreenHint", m_rows);
    m_hint->rect = At(1.0f, 900.0f, 150.0f);
    m_hint->rect.anchoredPosition.y = -kHintBelowRowsTop;
    m_hint->text = Text("body", 44, TextAnchor::MiddleCenter);
    m_hint->text->color = {1.0f, 1.0f, 1.0f, 0.66f};

    m_notice = &scene.Add("servicesScreenNotice", m_root);
    m_notice->rect = At(0.19f, 900.0f, 110.0f);
    m_notice->text = Text("body", 54, TextAnchor::MiddleCenter);
    // Between the board's box and the notice, in small print.
    m_footnote = &scene.Add("servicesScreenFootnote", m_root);
    m_footnote->rect = At(0.232f, 960.0f, 50.0f);
    m_footnote->text = Text("body", 36, TextAnchor::MiddleCenter);

    m_back = &scene.Add("servicesScreenBack", m_root);
    m_back->rect = At(0.1f, 520.0f, 160.0f);
    m_back->image = ImagePart{"pill", Color::White(), false};
    m_back->button = ButtonPart{};
    Element& label = scene.Add("servicesScreenBackText", m_back);
    label.rect = Stretch();
    label.text = Text("heading", 72, TextAnchor::MiddleCenter);
    label.text->color = {0.07f, 0.07f, 0.09f, 1.0f};
    label.text->Set("BACK");
    m_root->SetActive(false);
}

// Matches by pointer against the watch buttons. A hidden line or button keeps the row number of an
// earlier board, so both have to be active before that number counts. The result indexes the
// model's BoardRows, not the lines, because a gap takes up a line of its own.
int LocalServicesScreen::WatchedRow(const Element* clicked) const {
    for (const Line& line : m_lines)
        if (clicked != nullptr && clicked == line.watch && line.line->ActiveSelf() && line.watch->ActiveSelf())
            return line.row;
    return -1;
}

bool LocalServicesScreen::FillLines(const ServicesScreenModel& client) {
    const std::span<const ServicesBoardRow> rows = client.BoardRows();
    const bool lines = client.OpenScreen() == ServicesScreen::Leaderboard &&
                       client.Contents() == ServicesContents::Ready &&
                       std::any_of(rows.begin(), rows.end(), [](const ServicesBoardRow& r) { return r.watchable; });
    std::size_t used = 0;
    if (lines) {
        std::int64_t previous = 0;
        for (std::size_t i = 0; i < rows.size() && used < m_lines.size(); ++i) {
            if (previous != 0 && rows[i].rank > previous + 1 && used + 1 < m_lines.size()) {
                m_lines[used].row = -1;
                m_lines[used].text->text->color = Color::White();
                m_lines[used++].text->text->Set("...");
            }
            const ServicesBoardRow& row = rows[i];
            m_lines[used].row = static_cast<int>(i);
            m_lines[used].watch->SetActive(row.watchable);
            // The player's own row stands out in gold.
            m_lines[used].text->text->color = row.isPlayer ? kOwnRowColor : Color::White();
            m_lines[used++].text->text->Set(std::to_string(row.rank) + ".  " + row.name + "   " + Tenths(row.score));
            previous = row.rank;
        }
    }
    // The rows' box, a line each; a short board's lines are as tall as a finger is wide on the
    // smallest phone (150 units: 44 CSS pixels at 320), so its play buttons are easy to touch.
    constexpr float kBoxWidth = 900.0f, kBoxHeight = 820.0f, kBoxY = 0.46f, kFingerLine = 150.0f;
    const float height = used == 0 ? 0.0f : std::min(kFingerLine, kBoxHeight / static_cast<float>(used));
    const std::string body(m_fontFor ? m_fontFor("body") : "body");
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        Line& line = m_lines[i];
        line.line->SetActive(i < used);
        if (i >= used) continue;
        line.line->rect = At(kBoxY, kBoxWidth, height);
        line.line->rect.anchoredPosition.y = kBoxHeight / 2.0f - height * (static_cast<float>(i) + 0.5f);
        if (line.row < 0) line.watch->SetActive(false);
        // The play button on the left, the row's text beside it.
        const float button = height;
        line.watch->rect = At(0.5f, button, button);
        line.watch->rect.anchorMin = line.watch->rect.anchorMax = {0.0f, 0.5f};
        line.watch->rect.anchoredPosition.x = height / 2.0f;
        line.text->rect = Stretch();
        line.text->rect.anchoredPosition.x = (height + 24.0f) / 2.0f;
        line.text->rect.sizeDelta.x = -(height + 24.0f);
        line.text->text->font = body;
    }
    return lines;
}

void LocalServicesScreen::Fill(const ServicesScreenModel& client) {
    const BuildSettings& settings = client.Settings();
    // The language may have changed since the screen was last open.
    const auto font = [this](std::string_view role) { return std::string(m_fontFor ? m_fontFor(role) : role); };
    m_title->text->font = font("heading");
    m_rows->text->font = font("body");
    m_back->children.front()->text->font = font("heading");
    const bool lines = FillLines(client);
    std::string rows, hint;
    if (client.Contents() == ServicesContents::Loading) {
        rows = T("LOADING...");
    } else if (client.Contents() == ServicesContents::Unreachable) {
        rows = T("THE SCORE SERVER CANNOT BE REACHED");
    } else if (lines) {
        rows.clear();  // the lines show the board
    } else if (client.OpenScreen() == ServicesScreen::Leaderboard) {
        rows = client.BoardRows().empty() ? std::string(T("NO SCORES YET")) : BoardText(client.BoardRows());
    } else {
        bool anyLocked = false;
        for (int i = 0; i < BuildSettings::kStages; ++i) {
            const std::string& name = settings.achievementNames[static_cast<std::size_t>(i)];
            rows += std::string(T(name)) + "   " + std::string(client.Unlocked(i) ? T("UNLOCKED") : T("LOCKED")) + "\n";
            anyLocked = anyLocked || !client.Unlocked(i);
        }
        if (anyLocked && m_achievementHint) hint = m_achievementHint();
    }
    if (client.OpenScreen() == ServicesScreen::Leaderboard) {
        const auto stage = static_cast<std::size_t>(client.OpenLeaderboard());
        std::string title(T("LEADERBOARD"));
        if (!settings.leaderboardNames[stage].empty()) title += "\n" + std::string(T(settings.leaderboardNames[stage]));
        m_title->text->Set(title);
    } else {
        m_title->text->Set(T("ACHIEVEMENTS"));
    }
    m_rows->text->Set(rows);
    m_hint->text->font = font("body");
    m_hint->text->Set(hint);
    m_notice->text->font = font("body");
    m_notice->text->Set(client.Notice().empty() ? std::string_view() : T(client.Notice()));
    m_footnote->text->font = font("body");
    const bool footnote = client.OpenScreen() == ServicesScreen::Leaderboard && !client.BoardFootnote().empty();
    m_footnote->text->Set(footnote ? T(client.BoardFootnote()) : std::string_view());
    m_back->children.front()->text->Set(T("BACK"));
}

bool LocalServicesScreen::Update(const ServicesScreenModel& client) {
    m_open = client.OpenScreen() != ServicesScreen::None;
    // While no screen is open nothing is filled and m_generation stays as it was, so a change made
    // meanwhile is drawn at the next opening.
    if (m_open && client.ScreenGeneration() != m_generation) {
        m_generation = client.ScreenGeneration();
        Fill(client);
    }
    if (m_root != nullptr && m_root->ActiveSelf() != m_open) m_root->SetActive(m_open);
    return m_open;
}

}  // namespace zorblent
