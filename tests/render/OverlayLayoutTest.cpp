// The screens the hosts draw over the scene, the services' board and the name prompt, laid out as a
// phone shows them: every button a finger wide (44 CSS pixels) at the smallest phone the page runs
// on, a common one and a tablet, on every page of a long board; the board's lines never overlap
// and stay on the canvas; the player's own row stands out, on whichever page it falls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/services/LocalServicesScreen.h"
#include "platform/Layout.h"
#include "session/NamePrompt.h"

namespace zorblent {
namespace {

// A long board: the top ten, then the player's place among its neighbours far below.
class LongBoard : public ServicesScreenModel {
public:
    LongBoard() {
        for (int rank = 1; rank <= 10; ++rank) rows.push_back(Row(rank, false, true));
        for (int rank = 40; rank <= 44; ++rank) rows.push_back(Row(rank, rank == 42, false));
    }
    ServicesScreen OpenScreen() const override { return ServicesScreen::Leaderboard; }
    int OpenLeaderboard() const override { return 1; }
    void CloseScreen() override {}
    unsigned ScreenGeneration() const override { return 1; }
    std::span<const ServicesBoardRow> BoardRows() const override { return rows; }
    bool Unlocked(int) const override { return false; }
    const BuildSettings& Settings() const override { return settings; }
    bool TakesNames() const override { return true; }

    std::vector<ServicesBoardRow> rows;
    BuildSettings settings;

private:
    static ServicesBoardRow Row(int rank, bool player, bool watchable) {
        return {rank,     player ? "Ada" : "Player " + std::to_string(rank), 5000 - rank, player, std::to_string(rank),
                watchable};
    }
};

struct Box {
    float x0, y0, x1, y1;
};

Box ScreenBox(const Element& e, const CanvasMetrics& canvas) {
    const ElementGeometry g = ComputeGeometry(e, canvas);
    const Vec2 a = g.localToScreen.Apply(g.rectMin), b = g.localToScreen.Apply(g.rectMax);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

constexpr float kFingerCssPixels = 44.0f;
constexpr float kTolerance = 0.5f;
// The smallest phone the page runs on, a common one and a tablet; the page's canvas has as many
// pixels as CSS pixels here.
constexpr std::pair<int, int> kPageSizes[] = {{320, 568}, {390, 844}, {820, 1180}};

struct OverlayLayout : ::testing::Test {
    void SetUp() override {
        board.AddTo(scene);
        prompt.AddTo(scene);
    }
    // Every shown button's narrower side, in CSS pixels, at every page size.
    void ExpectFingerWideButtons(const std::string& where) {
        for (const auto& [w, h] : kPageSizes) {
            const CanvasMetrics page = CanvasMetrics::For(w, h);
            for (const auto& e : scene.Elements()) {
                if (!e->button || !e->IsShown() || e.get() == board.Root() || e.get() == prompt.Root()) continue;
                const Box b = ScreenBox(*e, page);
                EXPECT_GE(std::min(b.x1 - b.x0, b.y1 - b.y0), kFingerCssPixels - kTolerance)
                    << e->name << " on " << where << " at " << w << "x" << h;
            }
        }
    }
    std::vector<const Element*> ShownLines() const {
        std::vector<const Element*> lines;
        for (int i = 0; i < LocalServicesScreen::kBoardLines; ++i)
            if (const Element* line = scene.Find("servicesScreenLine" + std::to_string(i)); line->IsShown())
                lines.push_back(line);
        return lines;
    }

    Scene scene;
    LocalServicesScreen board;
    NamePrompt prompt;
    LongBoard model;
};

TEST_F(OverlayLayout, ALongBoardTurnsPagesOfFingerWideLinesAndMarksThePlayersOwnRow) {
    ASSERT_TRUE(board.Update(model));
    const Element* next = scene.Find("servicesScreenNextPage");
    const Element* previous = scene.Find("servicesScreenPreviousPage");
    EXPECT_TRUE(scene.Find("servicesScreenName")->IsShown()) << "a client that takes names offers the prompt";
    EXPECT_FALSE(previous->IsShown());
    int pages = 0, ownRowsSeen = 0, linesSeen = 0;
    for (; pages < 10; ++pages) {
        const std::string where = "page " + std::to_string(pages + 1);
        ExpectFingerWideButtons(where);
        const std::vector<const Element*> lines = ShownLines();
        EXPECT_FALSE(lines.empty()) << where;
        EXPECT_LE(lines.size(), static_cast<std::size_t>(LocalServicesScreen::kLinesPerPage)) << where;
        const CanvasMetrics phone = CanvasMetrics::For(320, 568);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Box b = ScreenBox(*lines[i], phone);
            EXPECT_GE(b.y0, -kTolerance) << lines[i]->name << " on " << where;
            EXPECT_LE(b.y1, 568.0f + kTolerance) << lines[i]->name << " on " << where;
            if (i > 0) {
                EXPECT_LE(b.y1, ScreenBox(*lines[i - 1], phone).y0 + kTolerance) << "lines overlap on " << where;
            }
            const TextPart& text = *lines[i]->children.front()->text;
            const bool own = text.text.find("Ada") != std::string::npos;
            ownRowsSeen += own ? 1 : 0;
            EXPECT_EQ(text.color.b < 0.5f, own) << text.text << " on " << where;  // gold, the others white
        }
        linesSeen += static_cast<int>(lines.size());
        if (!next->IsShown()) break;
        EXPECT_TRUE(board.TurnPage(next));
        EXPECT_TRUE(previous->IsShown());
    }
    EXPECT_EQ(linesSeen, 16) << "the top ten, the gap and the five around the player";
    EXPECT_EQ(ownRowsSeen, 1);
    EXPECT_EQ(board.Page(), pages);
    EXPECT_GE(pages, 3);
    EXPECT_FALSE(board.TurnPage(next)) << "no page past the last";
    // Back on the first page, whose first line is the top run to watch.
    while (board.TurnPage(previous)) {
    }
    EXPECT_EQ(board.Page(), 0);
    EXPECT_EQ(board.WatchedRow(scene.Find("servicesScreenWatch0")), 0);
}

TEST_F(OverlayLayout, TheNamePromptsButtonsAreFingerWideAndItCoversTheBoard) {
    ASSERT_TRUE(board.Update(model));
    prompt.Open("Ada");
    ASSERT_TRUE(prompt.Root()->IsShown());
    // The prompt's cover catches every press: the board's buttons under it are not counted.
    scene.Find("servicesScreen")->SetActive(false);
    ExpectFingerWideButtons("the name prompt");
    EXPECT_EQ(scene.Roots().back(), prompt.Root()) << "drawn last, over the board";
    EXPECT_EQ(scene.Find("namePromptFieldText")->text->text, "Ada");
}

}  // namespace
}  // namespace zorblent
