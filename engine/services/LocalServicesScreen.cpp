#include "engine/services/LocalServicesScreen.h"

#include <string>

namespace zorblent {

namespace {

RectPlacement Stretch() {
    RectPlacement r;
    r.anchorMin = {0.0f, 0.0f};
    r.anchorMax = {1.0f, 1.0f};
    r.sizeDelta = {0.0f, 0.0f};
    return r;
}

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
    t.bestFitMinSize = size / 3;
    t.bestFitMaxSize = size;
    t.alignment = alignment;
    t.richText = false;
    return t;
}

// Tenths of a second as the game shows times: "123.4".
std::string Tenths(std::int64_t score) {
    return std::to_string(score / 10) + "." + std::to_string(score % 10);
}

// One line a row, "12.  NAME   123.4"; a gap in the ranks (the top, then the player's place) shows
// as a line of dots.
std::string BoardText(std::span<const ServicesBoardRow> rows) {
    std::string text;
    std::int64_t previous = 0;
    for (const ServicesBoardRow& row : rows) {
        if (!text.empty()) text += '\n';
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
    m_root->image = ImagePart{"", {0.02f, 0.02f, 0.05f, 0.92f}, false};
    // The cover is a button without an action: presses on it reach nothing below.
    m_root->button = ButtonPart{};
    m_root->button->colors.highlighted = m_root->button->colors.pressed = Color::White();

    m_title = &scene.Add("servicesScreenTitle", m_root);
    m_title->rect = At(0.82f, 960.0f, 260.0f);
    m_title->text = Text("heading", 96, TextAnchor::MiddleCenter);

    m_rows = &scene.Add("servicesScreenRows", m_root);
    m_rows->rect = At(0.46f, 900.0f, 820.0f);
    m_rows->text = Text("body", 60, TextAnchor::UpperCenter);
    m_rows->text->lineSpacing = 1.3f;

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

void LocalServicesScreen::Fill(const ServicesScreenModel& client) {
    const BuildSettings& settings = client.Settings();
    // The language may have changed since the screen was last open.
    const auto font = [this](std::string_view role) { return std::string(m_fontFor ? m_fontFor(role) : role); };
    m_title->text->font = font("heading");
    m_rows->text->font = font("body");
    m_back->children.front()->text->font = font("heading");
    std::string rows;
    if (client.Contents() == ServicesContents::Loading) {
        rows = T("LOADING...");
    } else if (client.Contents() == ServicesContents::Unreachable) {
        rows = T("THE SCORE SERVER CANNOT BE REACHED");
    } else if (client.OpenScreen() == ServicesScreen::Leaderboard) {
        rows = client.BoardRows().empty() ? std::string(T("NO SCORES YET")) : BoardText(client.BoardRows());
    } else {
        for (int i = 0; i < BuildSettings::kStages; ++i) {
            const std::string& name = settings.achievementNames[static_cast<std::size_t>(i)];
            rows += std::string(T(name)) + "   " + std::string(client.Unlocked(i) ? T("UNLOCKED") : T("LOCKED")) + "\n";
        }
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
    m_back->children.front()->text->Set(T("BACK"));
}

bool LocalServicesScreen::Update(const ServicesScreenModel& client) {
    m_open = client.OpenScreen() != ServicesScreen::None;
    if (m_open && client.ScreenGeneration() != m_generation) {
        m_generation = client.ScreenGeneration();
        Fill(client);
    }
    if (m_root != nullptr && m_root->ActiveSelf() != m_open) m_root->SetActive(m_open);
    return m_open;
}

}  // namespace zorblent
