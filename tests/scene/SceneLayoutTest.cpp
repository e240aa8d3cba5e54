// Checks the shipped scene's layout the way a player sees it: every screen is composed from the
// elements the game shows on it (with the scales the game gives them), then placed on phones and
// windows of several shapes. On each: nothing drawn leaves the canvas (which sits inside the safe
// area), no two drawn elements overlap unless one holds the other, every button is a comfortable
// touch target, every text fits its box, nothing hides the player at the centre, and the pause
// control can never steer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/TextFile.h"
#include "engine/scene/SceneLoader.h"
#include "game/Game.h"
#include "platform/Layout.h"

namespace zorblent {
namespace {

struct Screen {
    const char* name;
    std::vector<std::string> shown;       // the elements the game shows (the rest it hides)
    std::map<std::string, float> scales;  // scales the game sets on screen
};

// The resting or largest scales the game gives elements: the title at 0.88, notices and the coin
// label at half size, the trembling wallet and the jittering stage name at their largest.
const std::map<std::string, float> kGameScales = {
    {"welcomeTitleText", 0.88f}, {"gameOverNextColor", 0.5f}, {"gameOverNewColorAvailable", 0.5f},
    {"playingCoinReward", 0.5f}, {"coinWallet", 1.2f},        {"stageSelectDifficultyText", 1.2f},
};

// clang-format off
const std::vector<Screen> kScreens = {
    {"splash", {"splashScreen"}, {}},
    {"welcome", {"welcomeStartPrompt", "welcomeCredits", "welcomeOptions", "welcomeLocale", "welcomeTitleText", "welcomeTitleTextTranslated",
                 "welcomeDefeated", "welcomeSignInAndroid"}, {}},
    {"welcome first start", {"welcomeStartPrompt", "welcomeCredits", "welcomeOptions", "welcomeLocale",
                             "welcomeTitleText", "welcomeTitleTextTranslated", "welcomeDefeated", "welcomeSignInAndroid",
                             "flashWarning"}, {}},
    {"welcome server away", {"welcomeStartPrompt", "welcomeCredits", "welcomeLocale", "welcomeTitleText",
                             "welcomeTitleTextTranslated", "welcomeSignInAndroid", "servicesAwayNotice"}, {}},
    {"welcome signed in", {"welcomeStartPrompt", "welcomeCredits", "welcomeTitleText", "welcomeAchievementsAndroid"}, {}},
    {"language", {"languageMenu", "backButton"}, {}},
    {"stage select", {"backButton", "stageSelectLeft", "stageSelectRight", "stageSelectColors", "stageSelectDifficulty",
                      "stageSelectTitle", "coinWallet", "stageSelectStartPrompt", "stageSelectShareAndroid",
                      "stageSelectLeaderboardAndroid", "stageSelectTopLeaderboard", "stageSelectWatch"}, {}},
    {"stage select locked", {"backButton", "stageSelectLeft", "stageSelectRight", "stageSelectColors",
                             "stageSelectDifficulty", "stageSelectTitle", "coinWallet", "stageSelectLocked",
                             "welcomeSignInAndroid"}, {}},
    {"stage select server away", {"backButton", "stageSelectLeft", "stageSelectRight", "stageSelectColors",
                                  "stageSelectDifficulty", "stageSelectTitle", "coinWallet", "stageSelectStartPrompt",
                                  "stageSelectShareAndroid", "welcomeSignInAndroid", "stageSelectWatch",
                                  "servicesAwayNotice"}, {}},
    {"stage select save failed", {"backButton", "stageSelectLeft", "stageSelectRight", "stageSelectColors",
                                  "stageSelectDifficulty", "stageSelectTitle", "coinWallet", "stageSelectStartPrompt",
                                  "stageSelectShareAndroid", "stageSelectLeaderboardAndroid",
                                  "stageSelectTopLeaderboard", "saveNotice"}, {}},
    {"shop buy", {"colorsShop", "colorsShopLeft", "colorsShopRight", "colorsShopCost", "colorsShopBack", "coinWallet",
                  "colorsShopBuy"}, {}},
    {"shop locked", {"colorsShop", "colorsShopLeft", "colorsShopRight", "colorsShopCost", "colorsShopBack", "coinWallet",
                     "colorsShopLocked"}, {}},
    {"shop toggle", {"colorsShop", "colorsShopLeft", "colorsShopRight", "colorsShopBack", "coinWallet",
                     "colorsShopToggle"}, {}},
    {"credits", {"backButton", "credits", "creditsReset"}, {}},
    {"options", {"backButton", "options"}, {}},
    {"calibration", {"backButton", "calibration"}, {}},
    {"keys", {"backButton", "keys"}, {}},
    {"reset", {"resetPrompt", "resetConfirm", "resetCancel"}, {}},
    {"tutorial", {"tutorial", "tutorialLeft", "tutorialRight"}, {}},
    {"first round", {"playingTimer", "tutorialLeft", "tutorialRight"}, {}},
    {"round", {"playingTimer", "playingBest", "playingSlowMotionButton", "coinWallet", "playingCoinReward",
               "playingHoldTip", "playingNewUnlock"}, {}},
    {"round record", {"playingTimer", "playingNewRecord", "playingSlowMotionButton", "coinWallet", "playingNewUnlock",
                      "playingCoinReward"}, {}},
    {"round watched", {"playingTimer", "playingBest", "coinWallet", "playingCoinReward", "playingHoldTip",
                       "playingNewUnlock", "watching", "watchingPause", "watchingSpeed"}, {}},
    {"round watched to its end", {"watching", "watchingAgain"}, {}},
    {"first round watched", {"tutorial", "tutorialLeft", "tutorialRight", "watching", "watchingPause",
                             "watchingSpeed"}, {}},
    {"round paused", {"playingTimer", "playingBest", "playingSlowMotionButton", "coinWallet", "playingPaused"}, {}},
    {"game over", {"gameOver", "gameOverTitle", "gameOverShareAndroid", "gameOverStageSelect", "coinWallet",
                   "stageSelectLeaderboardAndroid", "gameOverRetryPrompt", "gameOverFreeGiftPrompt", "gameOverNextColor",
                   "gameOverBest"}, {}},
    {"game over server away", {"gameOver", "gameOverTitle", "gameOverShareAndroid", "gameOverStageSelect", "coinWallet",
                               "welcomeSignInAndroid", "gameOverRetryPrompt", "gameOverFreeGiftPrompt",
                               "gameOverNextColor", "gameOverBest", "servicesAwayNotice"}, {}},
    {"game over record", {"gameOver", "gameOverTitle", "gameOverShareAndroid", "gameOverStageSelect", "coinWallet",
                          "welcomeSignInAndroid", "gameOverNextPrompt", "gameOverColors", "gameOverNewColorAvailable",
                          "gameOverNewRecord"}, {}},
    {"game over save failed", {"gameOver", "gameOverTitle", "gameOverShareAndroid", "gameOverStageSelect",
                               "coinWallet", "stageSelectLeaderboardAndroid", "gameOverRetryPrompt",
                               "gameOverFreeGiftPrompt", "gameOverNextColor", "gameOverBest", "saveNotice"}, {}},
    {"shop save failed", {"colorsShop", "colorsShopLeft", "colorsShopRight", "colorsShopCost", "colorsShopBack",
                          "coinWallet", "colorsShopBuy", "saveNotice"}, {}},
    {"tip coins", {"tipPrompt", "tipStartPrompt", "tipPromptCoin", "coinWallet"}, {}},
    {"tip slow motion", {"tipPrompt", "tipStartPrompt", "tipPromptSlowMotion"}, {}},
    {"congratulations", {"congratulationsText", "continuePrompt"}, {}},
    {"review", {"reviewPrompt", "reviewSure", "reviewLater", "reviewNo"}, {}},
    {"gift", {"preCoinReward"}, {}},
    {"gift opened", {"coinReward", "continuePrompt", "coinWallet"}, {}},
    {"shared stage", {"stageSelectDifficulty", "shareTitle"}, {}},
    {"shared game over", {"gameOver", "shareTitle", "gameOverBest"}, {}},
};

// The longest texts the game writes into elements whose scene text is only a placeholder.
const std::map<std::string, std::string> kLongestTexts = {
    {"stageSelectDifficultyBestValueText", "999.9"}, {"stageSelectDifficultyAttemptsValueText", "99999"},
    {"coinWalletText", "99999"}, {"colorsShopName", "YELLOW/MIDNIGHT"}, {"colorsShopNumber", "72/72"},
    {"colorsShopCollectionStatusText", "72/72 (100%)"}, {"colorsShopCostText", "250"},
    {"stageSelectTopLeaderboardFirstTime", "999.9"}, {"stageSelectTopLeaderboardSecondTime", "999.9"},
    {"stageSelectTopLeaderboardThirdTime", "999.9"}, {"playingTimer", "999.9"}, {"playingBestTimerText", "999.9"},
    {"playingCoinRewardText", "+50"}, {"gameOverLastValue", "999.9"}, {"gameOverBestValue", "999.9"},
    {"gameOverAccuracyValue", "100%"}, {"gameOverAttemptsValue", "99999"}, {"gameOverTitle", "STAGE PROGRESS"},
    {"coinRewardText", "+158"}, {"playingPausedText", "3"},
    // Texts that the game fits to their box; they start at a size at which these fit too.
    {"stageSelectLockedText", "<color=\"#ff8080\">(LOCKED)</color>   REACH 60 SECONDS IN 64-BIT TO UNLOCK"},
    {"tipPromptText", "SHAPES APPEAR IN DISTINCT PATTERNS.\nLEARN THE PATTERNS TO SURVIVE LONGER."},
    {"gameOverNextColorText", "NEXT COLOR IN 250"}, {"stageSelectDifficultyText", "128-BIT"},
    {"stageSelectDifficultyDescriptionText", "CIRCULAR"}, {"gameOverText", "128-BIT"},
    {"playingNewUnlockText", "128-BIT"},
};
// clang-format on

// Everything the game shows and hides by name. A root element outside this list would stay on
// every screen.
std::set<std::string> ToggledByGame() {
    std::set<std::string> names = {
        "shareTitle",         "fpsText", "welcomeSignIn", "welcomeAchievements", "stageSelectLeaderboard",
        "stageSelectShareiOS"};
    for (const Screen& s : kScreens) names.insert(s.shown.begin(), s.shown.end());
    return names;
}

struct Device {
    const char* name;
    int width, height;
    SafeArea safe;
};

const Device kDevices[] = {
    {"540x960 phone", 540, 960, {}},
    {"1080x2340 phone with a notch", 1080, 2340, {0.0f, 0.0f, 132.0f, 63.0f}},
    {"1280x720 window", 1280, 720, {}},
    {"1536x2048 tablet", 1536, 2048, {}},
};

constexpr float kMinTouchUnits = 96.0f;  // 48 pixels on a 540 x 960 phone
constexpr float kLineHeight = 1.37f;     // line height of the interface fonts, per unit of size
constexpr float kBleed = 4000.0f;        // a backdrop this much larger than its parent covers the window
constexpr float kTolerance = 0.5f;       // pixels

struct Box {
    float x0, y0, x1, y1;
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    bool Overlaps(const Box& o) const {
        return std::min(x1, o.x1) - std::max(x0, o.x0) > kTolerance &&
               std::min(y1, o.y1) - std::max(y0, o.y0) > kTolerance;
    }
    bool Contains(const Box& o) const {
        return o.x0 >= x0 - kTolerance && o.y0 >= y0 - kTolerance && o.x1 <= x1 + kTolerance && o.y1 <= y1 + kTolerance;
    }
};

// The screen box of a rectangle given in an element's own coordinates.
Box ScreenBox(const ElementGeometry& g, Vec2 lo, Vec2 hi) {
    const Vec2 corners[] = {{lo.x, lo.y}, {hi.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}};
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec2 c : corners) {
        const Vec2 p = g.localToScreen.Apply(c);
        b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    }
    return b;
}

bool FittedByGame(const TextPart& t) {
    return t.horizontalOverflow == HorizontalOverflow::Overflow;
}

int LineCount(const std::string& s) {
    return 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

// What an element covers on screen: its box (a text the game fits stays inside it, all lines).
Box DrawnBox(const Element& e, const std::string&, const CanvasMetrics& canvas) {
    const ElementGeometry g = ComputeGeometry(e, canvas);
    return ScreenBox(g, g.rectMin, g.rectMax);
}

bool IsAncestor(const Element* a, const Element* b) {
    for (const Element* p = b->parent; p != nullptr; p = p->parent)
        if (p == a) return true;
    return false;
}

bool Bleeds(const Element& e) {
    return e.rect.sizeDelta.x >= kBleed && e.rect.sizeDelta.y >= kBleed;
}

// A plate, outline or sunburst that other elements may sit on or in: an image and nothing else.
bool IsBackdrop(const Element& e) {
    static const std::set<std::string> backdrops = {"",     "rounded",  "pill",  "circle",
                                                    "ring", "pillRing", "frame", "rays"};
    return e.image && !e.text && !e.button && backdrops.count(e.image->sprite) > 0;
}

// A rough, generous width of a one-line text: the interface fonts are bold capitals, about 0.66
// of their size wide on average; CJK characters are square.
float EstimatedWidth(const std::string& s, const TextPart& t) {
    float em = 0.0f;
    bool inTag = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (t.richText && c == '<') inTag = true;
        if (inTag) {
            if (c == '>') inTag = false;
            continue;
        }
        if ((c & 0xC0) == 0x80) continue;  // UTF-8 continuation byte
        if (c >= 0xE0)
            em += 1.0f;  // three-byte sequences: CJK in this scene
        else if (c == ' ' || c == '.' || c == ',' || c == ':' || c == '!' || c == 'I' || c == '\'')
            em += 0.32f;
        else if (c == 'M' || c == 'W')
            em += 1.0f;
        else
            em += 0.72f;
    }
    return em * static_cast<float>(t.bestFit ? t.bestFitMinSize : t.fontSize);
}

// How many lines a wrapping text takes in a box `width` wide (each line feed starts a new one).
int WrappedLines(const std::string& s, const TextPart& t, float width) {
    int lines = 0;
    std::size_t start = 0;
    while (start <= s.size()) {
        const std::size_t end = std::min(s.find('\n', start), s.size());
        lines += std::max(1, static_cast<int>(std::ceil(EstimatedWidth(s.substr(start, end - start), t) / width)));
        start = end + 1;
    }
    return lines;
}

class SceneLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string text, error;
        ASSERT_TRUE(ReadTextFile(std::string(ZORBLENT_SOURCE_ASSET_DIR) + "/scene.json", &text, &error)) << error;
        SceneLoadOptions options;
        options.isHandlerName = &Game::IsHandlerName;
        const auto problems = LoadScene(text, "scene.json", options, s_scene);
        ASSERT_TRUE(problems.empty()) << problems.front();
    }

    // Shows exactly the screen's elements, with the game's scales on them.
    void Compose(const Screen& screen) {
        for (const std::string& name : ToggledByGame())
            if (Element* e = s_scene.Find(name)) e->SetActive(false);
        for (const auto& element : s_scene.Elements()) element->localScale = {1.0f, 1.0f, 1.0f};
        for (const std::string& name : screen.shown) {
            Element* e = s_scene.Find(name);
            ASSERT_NE(e, nullptr) << name;
            e->SetActive(true);
        }
        for (const auto& [name, scale] : kGameScales) s_scene.Find(name)->localScale = {scale, scale, 1.0f};
    }

    std::string TextOf(const Element& e) const {
        const auto it = kLongestTexts.find(e.name);
        return it != kLongestTexts.end() ? it->second : e.text->text;
    }

    std::vector<const Element*> Drawn() const {
        std::vector<const Element*> drawn;
        for (const auto& e : s_scene.Elements())
            if (e->IsShown() && (e->image || (e->text && !TextOf(*e).empty())) && e->name != "fpsText")
                drawn.push_back(e.get());
        return drawn;
    }

    static Scene s_scene;
};

Scene SceneLayout::s_scene;

TEST_F(SceneLayout, EveryRootIsShownAndHiddenByTheGame) {
    const std::set<std::string> toggled = ToggledByGame();
    for (const Element* root : s_scene.Roots())
        EXPECT_TRUE(toggled.count(root->name)) << root->name << " would stay on every screen";
}

TEST_F(SceneLayout, ElementsLeftShownHangBelowTheirScreen) {
    const std::pair<const char*, const char*> cases[] = {{"welcomeLocale", "welcomeCredits"},
                                                         {"stageSelectTitle", "stageSelectDifficulty"},
                                                         {"gameOverTitle", "gameOver"}};
    for (const auto& [name, owner] : cases) EXPECT_TRUE(IsAncestor(s_scene.Find(owner), s_scene.Find(name))) << name;
}

TEST_F(SceneLayout, EveryButtonCallsAHandler) {
    for (const auto& e : s_scene.Elements()) {
        if (!e->button) continue;
        EXPECT_FALSE(e->button->onClick.empty()) << e->name;
    }
}

TEST_F(SceneLayout, DrawnElementsStayOnTheCanvas) {
    for (const Device& d : kDevices) {
        const CanvasMetrics canvas = CanvasMetrics::For(d.width, d.height, d.safe);
        const Box area{canvas.originPixels.x, canvas.originPixels.y,
                       canvas.originPixels.x + canvas.size.x * canvas.scale,
                       canvas.originPixels.y + canvas.size.y * canvas.scale};
        for (const Screen& screen : kScreens) {
            Compose(screen);
            for (const Element* e : Drawn()) {
                if (Bleeds(*e) || (e->parent && Bleeds(*e->parent) && e->rect.anchorMin.x == 0.0f)) continue;
                EXPECT_TRUE(area.Contains(DrawnBox(*e, TextOf(*e), canvas)))
                    << e->name << " leaves the canvas on the " << screen.name << " screen of a " << d.name;
            }
        }
    }
}

TEST_F(SceneLayout, NothingOverlapsUnlessItSitsOnIt) {
    for (const Device& d : kDevices) {
        const CanvasMetrics canvas = CanvasMetrics::For(d.width, d.height, d.safe);
        for (const Screen& screen : kScreens) {
            Compose(screen);
            const auto drawn = Drawn();
            for (std::size_t i = 0; i < drawn.size(); ++i) {
                for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                    const Element& a = *drawn[i];
                    const Element& b = *drawn[j];
                    if (IsAncestor(&a, &b) || IsAncestor(&b, &a)) continue;
                    const Box ba = DrawnBox(a, TextOf(a), canvas), bb = DrawnBox(b, TextOf(b), canvas);
                    if (!ba.Overlaps(bb)) continue;
                    const bool onA = (IsBackdrop(a) || Bleeds(a)) && ba.Contains(bb);
                    const bool onB = (IsBackdrop(b) || Bleeds(b)) && bb.Contains(ba);
                    EXPECT_TRUE(onA || onB) << a.name << " and " << b.name << " overlap on the " << screen.name
                                            << " screen of a " << d.name;
                }
            }
        }
    }
}

TEST_F(SceneLayout, ButtonsAreLargeEnoughToTouch) {
    const CanvasMetrics phone = CanvasMetrics::For(540, 960);
    for (const Screen& screen : kScreens) {
        Compose(screen);
        for (const auto& e : s_scene.Elements()) {
            if (!e->button || !e->IsShown()) continue;
            const Box b = DrawnBox(*e, "", phone);
            EXPECT_GE(std::min(b.Width(), b.Height()), kMinTouchUnits * phone.scale - kTolerance)
                << e->name << " on the " << screen.name << " screen";
        }
    }
}

// A finger needs 44 CSS pixels: on the smallest phone the page runs on, a common one and a tablet
// (the page's canvas is as many pixels as CSS pixels here).
TEST_F(SceneLayout, EveryButtonIsAFingerWideOnEveryPhoneSize) {
    for (const auto& [w, h] : {std::pair{320, 568}, std::pair{390, 844}, std::pair{820, 1180}}) {
        const CanvasMetrics page = CanvasMetrics::For(w, h);
        for (const Screen& screen : kScreens) {
            Compose(screen);
            for (const auto& e : s_scene.Elements()) {
                if (!e->button || !e->IsShown()) continue;
                const Box b = DrawnBox(*e, "", page);
                EXPECT_GE(std::min(b.Width(), b.Height()), 44.0f - kTolerance)
                    << e->name << " on the " << screen.name << " screen at " << w << "x" << h;
            }
        }
    }
}

TEST_F(SceneLayout, TextsFitTheirBoxes) {
    // A text the game fits has a box as many lines high as it has, and starts at a size at which it fits.
    for (const auto& e : s_scene.Elements()) {
        if (!e->text) continue;
        const std::string text = TextOf(*e);
        const ElementGeometry g = ComputeGeometry(*e, CanvasMetrics::For(1080, 1920));
        const int lines = LineCount(text);
        const float size = static_cast<float>(e->text->bestFit ? e->text->bestFitMinSize : e->text->fontSize);
        std::string widest;
        std::size_t start = 0;
        for (int i = 0; i < lines; ++i) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const std::string line = text.substr(start, end - start);
            if (EstimatedWidth(line, *e->text) > EstimatedWidth(widest, *e->text)) widest = line;
            start = end + 1;
        }
        const int room = static_cast<int>(g.size.y / (size * kLineHeight));
        if (!FittedByGame(*e->text) && room >= 2) {
            // A box of several lines: the renderer wraps the text into it, and every line must show.
            EXPECT_LE(WrappedLines(text, *e->text, g.size.x), room)
                << e->name << " wraps into more lines than it holds";
            continue;
        }
        EXPECT_LE(EstimatedWidth(widest, *e->text), g.size.x) << e->name << ": \"" << widest << "\" is too wide";
        EXPECT_LE(static_cast<float>(lines) * size * kLineHeight, g.size.y + 1.0f) << e->name << " is too short";
    }
}

TEST_F(SceneLayout, ThePlayerAtTheCentreStaysInView) {
    // Before, during and between rounds the player's polygon rests at the middle of the screen, the
    // one thing to look at: no card or text may hide it there. (The menus' cards hang from the top
    // and may reach it on short screens; the game-over screen shows the polygon grown past them.)
    const std::set<std::string> aroundTheRound = {"tutorial",        "first round",     "round",
                                                  "round record",    "round paused",    "tip coins",
                                                  "tip slow motion", "congratulations", "review"};
    constexpr float kPlayerRadius = 140.0f;  // canvas units around the centre: the resting polygon and its rim
    for (const Device& d : kDevices) {
        const CanvasMetrics canvas = CanvasMetrics::For(d.width, d.height, d.safe);
        const float r = kPlayerRadius * canvas.scale;
        const Box centre{static_cast<float>(d.width) * 0.5f - r, static_cast<float>(d.height) * 0.5f - r,
                         static_cast<float>(d.width) * 0.5f + r, static_cast<float>(d.height) * 0.5f + r};
        for (const Screen& screen : kScreens) {
            if (!aroundTheRound.count(screen.name)) continue;
            Compose(screen);
            for (const Element* e : Drawn()) {
                if (Bleeds(*e) || (e->parent != nullptr && Bleeds(*e->parent))) continue;
                EXPECT_FALSE(DrawnBox(*e, TextOf(*e), canvas).Overlaps(centre))
                    << e->name << " covers the player on the " << screen.name << " screen of a " << d.name;
            }
        }
    }
}

TEST_F(SceneLayout, ThePauseControlNeverSteers) {
    // A touch in the top fifth of the screen never steers the player.
    for (const Device& d : kDevices) {
        const CanvasMetrics canvas = CanvasMetrics::For(d.width, d.height, d.safe);
        Compose(*std::find_if(kScreens.begin(), kScreens.end(),
                              [](const Screen& s) { return std::string(s.name) == "round"; }));
        const Element& pause = *s_scene.Find("playingPauseControl");
        ASSERT_TRUE(pause.IsShown());
        EXPECT_GE(DrawnBox(pause, "", canvas).y0, 0.8f * static_cast<float>(d.height)) << "on a " << d.name;
    }
}

}  // namespace
}  // namespace zorblent
