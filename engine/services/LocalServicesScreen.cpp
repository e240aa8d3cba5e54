#include "engine/services/LocalServicesScreen.h"

#include <algorithm>
#include <string>

#include "engine/scene/OverlayParts.h"

namespace zorblent {

namespace {

constexpr Color kOwnRowColor{1.0f, 0.784f, 0.239f, 1.0f};
constexpr Color kInk{0.07f, 0.07f, 0.09f, 1.0f};

// The rows' box, in the canvas's units, and its lines: 170 units tall, over the 150 (44 CSS pixels
// on a phone 320 wide) a finger needs.
constexpr float kBoxWidth = 900.0f, kBoxHeight = 850.0f, kBoxY = 0.55f, kLineHeight = 170.0f;
// From the top of the rows' box to the centre of the achievements' hint: five lines and a gap.
constexpr float kHintBelowRowsTop = 660.0f;

// Tenths of a second as the game shows times: "123.4".
std::string Tenths(std::int64_t score) {
    return std::to_string(score / 10) + "." + std::to_string(score % 10);
}

// One line a row, "12.  NAME   123.4"; a gap in the ranks (the top, then the player's place) shows
// as a line of dots.
std::string BoardText(std::span<const ServicesBoardRow> rows,
                      const std::function<std::string(const std::string&)>& name) {
    std::string text;
    std::int64_t previous = 0;
    for (const ServicesBoardRow& row : rows) {
        if (!text.empty()) text += '\n';
        if (previous != 0 && row.rank > previous + 1) text += "...\n";
        text += std::to_string(row.rank) + ".  " + name(row.name) + "   " + Tenths(row.score);
        previous = row.rank;
    }
    return text;
}

}  // namespace

void LocalServicesScreen::AddTo(Scene& scene) {
    m_root = &AddOverlayRoot(scene, "servicesScreen", {0.02f, 0.02f, 0.05f, 0.92f});

    m_title = &scene.Add("servicesScreenTitle", m_root);
    m_title->rect = CentredAt(0.84f, 960.0f, 260.0f);
    m_title->text = FittedText("heading", 96, TextAnchor::MiddleCenter);

    m_rows = &scene.Add("servicesScreenRows", m_root);
    m_rows->rect = CentredAt(kBoxY, kBoxWidth, kBoxHeight);
    m_rows->text = FittedText("body", 60, TextAnchor::UpperCenter);
    m_rows->text->lineSpacing = 1.3f;

    // The board's lines, laid out a page at a time from the top of the rows' box when a board of
    // several players fills them.
    for (int i = 0; i < kBoardLines; ++i) {
        Line& line = m_lines[static_cast<std::size_t>(i)];
        const std::string n = std::to_string(i);
        line.line = &scene.Add("servicesScreenLine" + n, m_root);
        line.text = &scene.Add("servicesScreenLine" + n + "Text", line.line);
        line.text->text = FittedText("body", 60, TextAnchor::MiddleLeft);
        line.watch = &scene.Add("servicesScreenWatch" + n, line.line);
        line.watch->image = ImagePart{"circle", Color::White(), false};
        line.watch->button = ButtonPart{};
        Element& icon = scene.Add("servicesScreenWatch" + n + "Icon", line.watch);
        icon.rect = StretchedIn();
        icon.rect.sizeDelta = {-24.0f, -24.0f};
        icon.image = ImagePart{"icon:play", kInk, false};
        line.line->SetActive(false);
    }

    // Under the five achievements' lines, which the rows' text starts at its top.
    m_hint = &scene.Add("servicesScreenHint", m_rows);
    m_hint->rect = CentredAt(1.0f, 900.0f, 150.0f);
    m_hint->rect.anchoredPosition.y = -kHintBelowRowsTop;
    m_hint->text = FittedText("body", 44, TextAnchor::MiddleCenter);
    m_hint->text->color = {1.0f, 1.0f, 1.0f, 0.66f};

    m_notice = &scene.Add("servicesScreenNotice", m_root);
    m_notice->rect = CentredAt(0.27f, 900.0f, 100.0f);
    m_notice->text = FittedText("body", 54, TextAnchor::MiddleCenter);
    // Between the board's box and the notice, in small print.
    m_footnote = &scene.Add("servicesScreenFootnote", m_root);
    m_footnote->rect = CentredAt(0.3125f, 960.0f, 50.0f);
    m_footnote->text = FittedText("body", 36, TextAnchor::MiddleCenter);

    m_name = &scene.Add("servicesScreenName", m_root);
    m_name->rect = CentredAt(0.2f, 640.0f, 150.0f);
    m_name->image = ImagePart{"pill", Color::White(), false};
    m_name->button = ButtonPart{};
    Element& pencil = scene.Add("servicesScreenNameIcon", m_name);
    pencil.rect = CentredAt(0.5f, 90.0f, 90.0f);
    pencil.rect.anchorMin = pencil.rect.anchorMax = {0.0f, 0.5f};
    pencil.rect.anchoredPosition.x = 85.0f;
    pencil.image = ImagePart{"icon:pencil", kInk, false};
    Element& nameLabel = scene.Add("servicesScreenNameText", m_name);
    nameLabel.rect = StretchedIn();
    nameLabel.rect.anchoredPosition.x = 55.0f;
    nameLabel.rect.sizeDelta = {-190.0f, -30.0f};
    nameLabel.text = FittedText("heading", 60, TextAnchor::MiddleCenter);
    nameLabel.text->color = kInk;
    nameLabel.text->Set("CHANGE NAME");
    m_name->SetActive(false);

    // A long board's pages, on either side of the back button.
    const auto pageButton = [&](const char* name, const char* icon, float x) {
        Element& button = scene.Add(name, m_root);
        button.rect = CentredAt(0.1f, 160.0f, 160.0f);
        button.rect.anchoredPosition.x = x;
        button.image = ImagePart{"circle", Color::White(), false};
        button.button = ButtonPart{};
        Element& glyph = scene.Add(std::string(name) + "Icon", &button);
        glyph.rect = StretchedIn();
        glyph.rect.sizeDelta = {-56.0f, -56.0f};
        glyph.image = ImagePart{icon, kInk, false};
        button.SetActive(false);
        return &button;
    };
    m_previousPage = pageButton("servicesScreenPreviousPage", "icon:arrowLeft", -390.0f);
    m_nextPage = pageButton("servicesScreenNextPage", "icon:arrowRight", 390.0f);

    m_back = &scene.Add("servicesScreenBack", m_root);
    m_back->rect = CentredAt(0.1f, 520.0f, 160.0f);
    m_back->image = ImagePart{"pill", Color::White(), false};
    m_back->button = ButtonPart{};
    Element& label = scene.Add("servicesScreenBackText", m_back);
    label.rect = StretchedIn();
    label.text = FittedText("heading", 72, TextAnchor::MiddleCenter);
    label.text->color = kInk;
    label.text->Set("BACK");
    m_root->SetActive(false);
}

int LocalServicesScreen::WatchedRow(const Element* clicked) const {
    for (const Line& line : m_lines)
        if (clicked != nullptr && clicked == line.watch && line.line->ActiveSelf() && line.watch->ActiveSelf())
            return line.row;
    return -1;
}

bool LocalServicesScreen::TurnPage(const Element* clicked) {
    if (clicked == nullptr || !(clicked == m_previousPage || clicked == m_nextPage) || !clicked->ActiveSelf())
        return false;
    m_page += clicked == m_nextPage ? 1 : -1;
    LayOutPage();
    return true;
}

bool LocalServicesScreen::FillLines(const ServicesScreenModel& client) {
    const std::span<const ServicesBoardRow> rows = client.BoardRows();
    // A board of the player's own row alone (the local client's) keeps its one text.
    const bool lines =
        client.OpenScreen() == ServicesScreen::Leaderboard && client.Contents() == ServicesContents::Ready &&
        std::any_of(rows.begin(), rows.end(), [](const ServicesBoardRow& r) { return r.watchable || !r.isPlayer; });
    const std::string body = m_words.Font("body");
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
            const std::string name = m_words.Drawn(row.name, body);
            m_lines[used++].text->text->Set(std::to_string(row.rank) + ".  " + name + "   " + Tenths(row.score));
            previous = row.rank;
        }
    }
    m_usedLines = used;
    for (Line& line : m_lines) {
        if (line.row < 0) line.watch->SetActive(false);
        // The play button on the left, the row's text beside it.
        line.watch->rect = CentredAt(0.5f, kLineHeight, kLineHeight);
        line.watch->rect.anchorMin = line.watch->rect.anchorMax = {0.0f, 0.5f};
        line.watch->rect.anchoredPosition.x = kLineHeight / 2.0f;
        line.text->rect = StretchedIn();
        line.text->rect.anchoredPosition.x = (kLineHeight + 24.0f) / 2.0f;
        line.text->rect.sizeDelta.x = -(kLineHeight + 24.0f);
        line.text->text->font = body;
    }
    LayOutPage();
    return lines;
}

void LocalServicesScreen::LayOutPage() {
    const int pages = std::max(1, static_cast<int>((m_usedLines + kLinesPerPage - 1) / kLinesPerPage));
    m_page = std::clamp(m_page, 0, pages - 1);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        Line& line = m_lines[i];
        const int page = static_cast<int>(i) / kLinesPerPage, slot = static_cast<int>(i) % kLinesPerPage;
        const bool shown = i < m_usedLines && page == m_page;
        line.line->SetActive(shown);
        if (!shown) continue;
        line.line->rect = CentredAt(kBoxY, kBoxWidth, kLineHeight);
        line.line->rect.anchoredPosition.y = kBoxHeight / 2.0f - kLineHeight * (static_cast<float>(slot) + 0.5f);
    }
    m_previousPage->SetActive(m_page > 0);
    m_nextPage->SetActive(m_page < pages - 1);
}

void LocalServicesScreen::Fill(const ServicesScreenModel& client) {
    const BuildSettings& settings = client.Settings();
    // The language may have changed since the screen was last open.
    const auto font = [this](std::string_view role) { return m_words.Font(role); };
    m_title->text->font = font("heading");
    m_rows->text->font = font("body");
    m_back->children.front()->text->font = font("heading");
    // A board opened anew, or another stage's, starts on its first page.
    const int board = client.OpenScreen() == ServicesScreen::Leaderboard ? client.OpenLeaderboard() : -1;
    if (board != m_shownStage) m_page = 0;
    m_shownStage = board;
    const bool lines = FillLines(client);
    std::string rows, hint;
    if (client.Contents() == ServicesContents::Loading) {
        rows = T("LOADING...");
    } else if (client.Contents() == ServicesContents::Unreachable) {
        rows = T("THE SCORE SERVER CANNOT BE REACHED");
    } else if (lines) {
        rows.clear();  // the lines show the board
    } else if (client.OpenScreen() == ServicesScreen::Leaderboard) {
        rows = client.BoardRows().empty() ? std::string(T("NO SCORES YET"))
                                          : BoardText(client.BoardRows(), [&](const std::string& name) {
                                                return m_words.Drawn(name, m_rows->text->font);
                                            });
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
    const bool names = client.TakesNames() && client.OpenScreen() == ServicesScreen::Leaderboard;
    m_name->SetActive(names);
    Element& nameLabel = *m_name->children.back();
    nameLabel.text->font = font("heading");
    nameLabel.text->Set(T("CHANGE NAME"));
}

bool LocalServicesScreen::Update(const ServicesScreenModel& client) {
    m_open = client.OpenScreen() != ServicesScreen::None;
    if (!m_open) m_shownStage = -1;
    if (m_open && client.ScreenGeneration() != m_generation) {
        m_generation = client.ScreenGeneration();
        Fill(client);
    }
    if (m_root != nullptr && m_root->ActiveSelf() != m_open) m_root->SetActive(m_open);
    return m_open;
}

}  // namespace zorblent
