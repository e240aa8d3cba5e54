// Every event of the analytics catalogue in a known situation: its name, its parameters in the
// order they are added, their types and their values.
#include <functional>

#include "game/drawing/ColorCatalogue.h"
#include "platform/AnalyticsCatalogue.h"
#include "tests/services/ServicesFixture.h"

namespace zorblent {
namespace {

// A player who has reached the second stage: 8-BIT best 42.5 s in 7 rounds, 16-BIT played once.
const ServicesTest::Prefs kPlayer = {
    {"Coins", 500},
    {"CoinsTotal", 700},
    {"CoinsTotalGameplay", 600},
    {"CoinsTotalReward", 100},
    {"BestTime0", 42.5f},
    {"Attempts0", 7},
    {"BestTime1", 12.25f},
    {"Attempts1", 1},
    {"TipCounter", 99},
    {"SignedOut", 1},
    {"Color5", 1},
};

// Starts each test as kPlayer at the stage select, so the numbers in the expected texts are that
// player's: 500 coins, 700 in total, a best time of 42.5 and 7 attempts on the first stage.
class AnalyticsCatalogue : public ServicesTest {
protected:
    void SetUp() override {
        Start(kPlayer);
        ReachStageSelect();
    }
};

// One event of the catalogue: `act` brings it about from the stage select, and `expected` is its
// parameters as LastEvent writes them, "name:type=value" joined by commas. An empty text means no
// parameters, and "@timer" stands for a time known only once the event has been sent.
struct Row {
    const char* event;
    std::function<void(AnalyticsCatalogue&)> act;
    const char* expected;
};

// The summary of the first stage before any round of the run: "time" is 0.
constexpr const char* kSummary =
    "difficulty:text=Easy, time:float=0, bestTime:float=42.5, attempts:int=7, coins:int=500, coinsTotal:int=700, "
    "coinsTotalGameplay:int=600, coinsTotalReward:int=100, colorsOwned:int=2";
// The same nine parameters and values as kSummary, but with the best time and attempts last. The
// texts are compared whole, so the order is part of what is tested and the sets cannot be merged.
constexpr const char* kShareSet =
    "difficulty:text=Easy, time:float=0, coins:int=500, coinsTotal:int=700, coinsTotalGameplay:int=600, "
    "coinsTotalReward:int=100, colorsOwned:int=2, bestTime:float=42.5, attempts:int=7";
// The same values again, with the time after the coins and colors instead of right after the
// difficulty.
constexpr const char* kReviewSet =
    "difficulty:text=Easy, coins:int=500, coinsTotal:int=700, coinsTotalGameplay:int=600, coinsTotalReward:int=100, "
    "colorsOwned:int=2, time:float=0, bestTime:float=42.5, attempts:int=7";

void Press(AnalyticsCatalogue& t, const char* handler) {
    t.host->Press(handler);
}

TEST_F(AnalyticsCatalogue, EveryEventHasItsNameParametersTypesAndValues) {
    const Row rows[] = {
        {"stageSelectLeaderboards", [](auto& t) { Press(t, "OnStageSelectLeaderboardPressed"); }, kSummary},
        {"welcomeAchievements", [](auto& t) { Press(t, "OnWelcomeAchievementsPressed"); }, kSummary},
        {"welcomeSignIn", [](auto& t) { Press(t, "OnWelcomeSignInPressed"); }, kSummary},
        {"stageSelectShare", [](auto& t) { Press(t, "OnStageSelectSharePressed"); }, kShareSet},
        {"stageSelectColors", [](auto& t) { Press(t, "OnStageSelectColorsPressed"); }, kSummary},
        {"gameOverShare",
         [](auto& t) {
             // Entering this state sends an event of its own, stageEnd, as the next row shows. The
             // checks therefore look events up by name and do not expect the pressed button's
             // event to be alone.
             t.Enter(GameState::GameOver);
             Press(t, "OnGameOverSharePressed");
         },
         kShareSet},
        {"stageEnd",
         [](auto& t) {
             t.game().m_fpsAvg = 60.0f;  // the average so far, whatever frames the host handed
             t.Enter(GameState::GameOver);
         },
         "difficulty:text=Easy, coins:int=500, coinsTotal:int=700, coinsTotalGameplay:int=600, "
         "coinsTotalReward:int=100, colorsOwned:int=2, time:float=0, accuracy:int=100, fpsAvg:float=60"},
        {"gameOverFreeGift",
         [](auto& t) {
             t.Enter(GameState::GameOver);
             Press(t, "OnGameOverFreeGiftPressed");
         },
         kShareSet},
        {"reviewYes",
         [](auto& t) {
             t.Enter(GameState::ReviewPrompt);
             Press(t, "OnReviewYes");
         },
         kReviewSet},
        {"reviewLater",
         [](auto& t) {
             t.Enter(GameState::ReviewPrompt);
             Press(t, "OnReviewLater");
         },
         kReviewSet},
        {"reviewNo",
         [](auto& t) {
             t.Enter(GameState::ReviewPrompt);
             Press(t, "OnReviewNo");
         },
         kReviewSet},
        {"tutorialStart", [](auto& t) { t.Enter(GameState::Tutorial); }, ""},
        {"stageStart", [](auto& t) { t.Enter(GameState::Playing, 0.0f); },
         "difficulty:text=Easy, coins:int=500, coinsTotal:int=700, coinsTotalGameplay:int=600, "
         "coinsTotalReward:int=100, colorsOwned:int=2"},
        {"playingSlowMotion",
         [](auto& t) {
             t.Enter(GameState::Playing, 0.0f);
             // Set after the round has begun and read back as time:float=1.5. Attempts are 8 here,
             // not the stored 7, because entering the round has already counted it.
             t.game().m_timer = 1.5f;
             Press(t, "OnPlayingSlowMotionPressed");
         },
         "newSlowMotionState:bool=true, time:float=1.5, difficulty:text=Easy, bestTime:float=42.5, attempts:int=8, "
         "coins:int=500, coinsTotal:int=700, colorsOwned:int=2"},
        {"unlockedNextStage",
         [](auto& t) {
             Game& g = t.game();
             t.Enter(GameState::Playing, 0.0f);
             g.m_track.assign(Game::m_trackLength, 0);  // nothing to miss
             // Just short of a minute, so that the single frame run below brings the unlock.
             g.m_timer = 59.995f;
             t.host->Frame();
         },
         "difficulty:text=Easy, coins:int=500, coinsTotal:int=700, coinsTotalGameplay:int=600, "
         "coinsTotalReward:int=100, colorsOwned:int=2, time:float=@timer, attempts:int=8"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        // The test framework prepares the fixture once for the whole body, so each row renews it
        // by hand. Without this, events and coins, attempts or states left by one row would reach
        // the next, and the count of exactly 1 below would no longer hold. The framework's own
        // TearDown then follows the last row's SetUp.
        TearDown();
        SetUp();
        row.act(*this);
        std::string expected = row.expected;
        // The recorded time is copied into the expected text in place of the six characters of
        // "@timer". Index 6 is the time: difficulty, four coin figures and colorsOwned take 0 to
        // 5. As the text comparison then proves nothing about the time, its value is checked here
        // on its own, and the name is checked first so that another event's parameters are not
        // read.
        if (const auto at = expected.find("@timer"); at != std::string::npos) {
            const RecordedEvent& last = host->world().analytics.events.back();
            ASSERT_EQ(last.name, row.event);
            expected.replace(at, 6, last.params[6].second);
            EXPECT_GE(std::stof(last.params[6].second), 59.99f) << "the running round time at the unlock";
        }
        EXPECT_EQ(Count(row.event), 1);
        EXPECT_EQ(LastEvent(row.event), expected);
    }
}

// The tutorial ends once both sides have been touched and a measure begins, just before the round.
TEST_F(AnalyticsCatalogue, TheTutorialsEndIsSentByNameAloneBeforeTheRoundStarts) {
    Enter(GameState::Tutorial, 0.0f);
    // Sets both touches directly instead of playing them, leaving only the wait for the measure to
    // begin, which the run below covers.
    game().m_tutorialTappedLeft = game().m_tutorialTappedRight = true;
    ASSERT_TRUE(host->RunUntil([&] { return game().m_gameState == GameState::Playing; }, 600));
    const auto& events = host->world().analytics.events;
    // Keeps size() - 2 from wrapping around when fewer than two events were recorded.
    ASSERT_GE(events.size(), 2u);
    // The last two places are checked, not just the names, so that an event slipping in between
    // the tutorial's end and the round's start fails the test as well.
    EXPECT_EQ(events[events.size() - 2].name, "tutorialEnd");
    EXPECT_TRUE(events[events.size() - 2].params.empty());
    EXPECT_EQ(events.back().name, "stageStart");
}

// The shop's events: a purchase is described before the coins are taken, a switch after it.
TEST_F(AnalyticsCatalogue, TheShopsEventsDescribeThePurchaseBeforeAndTheSwitchAfter) {
    host->Press("OnStageSelectColorsPressed");
    host->Run(0.25f);
    Game& g = game();
    g.m_colorShopActiveColor = 1;
    g.RefreshColorsShopContents();
    host->Press("OnColorsShopBuyPressed");
    // 500 coins and 2 colors are the figures the player started with, although the purchase has
    // gone through by the time the event is read.
    EXPECT_EQ(LastEvent("colorBought"),
              "difficulty:text=Easy, time:float=0, bestTime:float=42.5, attempts:int=7, colorPurchased:text=" +
                  std::string(Game::m_colorData[1].name) +
                  ", coinsBeforePurchase:int=500, coinsTotal:int=700, colorsOwnedBeforePurchase:int=2");
    host->Run(0.25f);
    host->Press("OnColorsShopTogglePressed");
    // Now 3 colors are owned, the 2 from the start and the one just bought. Switching off a color
    // does not lower the number.
    EXPECT_EQ(LastEvent("colorToggled"), "colorToggled:text=" + std::string(Game::m_colorData[1].name) +
                                             ", colorDisabled:int=1, colorsOwned:int=3");
}

// The event is named after the language being left: going from German to English sends
// changedLanguageGerman. Each case sets the language in force directly, so it does not depend on
// the case before it.
TEST_F(AnalyticsCatalogue, ChangingLanguageNamesTheLanguageInForceBefore) {
    const std::pair<PlatformLanguage, const char*> languages[] = {
        {PlatformLanguage::English, "changedLanguageEnglish"},
        {PlatformLanguage::French, "changedLanguageFrench"},
        {PlatformLanguage::German, "changedLanguageGerman"},
        {PlatformLanguage::Indonesian, "changedLanguageIndonesian"},
        {PlatformLanguage::Italian, "changedLanguageItalian"},
        {PlatformLanguage::Japanese, "changedLanguageJapanese"},
        {PlatformLanguage::Korean, "changedLanguageKorean"},
        {PlatformLanguage::Portuguese, "changedLanguagePortuguese"},
        {PlatformLanguage::Russian, "changedLanguageRussian"},
        {PlatformLanguage::Spanish, "changedLanguageSpanish"},
        {PlatformLanguage::ChineseSimplified, "changedLanguageChineseSimplified"},
        {PlatformLanguage::ChineseTraditional, "changedLanguageChineseTraditional"},
    };
    for (const auto& [language, event] : languages) {
        SCOPED_TRACE(event);
        // Set before every change, so that each one is made from the language state whatever the
        // previous change left behind.
        game().SetGameState(GameState::Language);
        game().m_language = language;
        // The target has to differ from the language in force, since choosing the same one sends
        // nothing: French when leaving English, English when leaving any other.
        const PlatformLanguage other =
            language == PlatformLanguage::English ? PlatformLanguage::French : PlatformLanguage::English;
        // Comparing sizes shows that a change sends exactly one event, which a look at the last
        // event alone would not.
        const std::size_t before = host->world().analytics.events.size();
        game().OnChangeLanguage(other);
        ASSERT_EQ(host->world().analytics.events.size(), before + 1);
        EXPECT_EQ(host->world().analytics.events.back().name, event);
        EXPECT_TRUE(host->world().analytics.events.back().params.empty());
    }
    // The language already in force sends nothing.
    game().SetGameState(GameState::Language);
    const std::size_t before = host->world().analytics.events.size();
    game().OnChangeLanguage(game().m_language);
    EXPECT_EQ(host->world().analytics.events.size(), before);
}

// What the game sends is what the shared table says, which the score server checks batches by:
// every event's name, and its parameters' names, order and types.
TEST_F(AnalyticsCatalogue, EverySentEventMatchesTheSharedTable) {
    // Walks through menus, tutorial, round, game over and review in one run, without renewing the
    // fixture, so that the events pile up in one list. The steps send at least eight: two from the
    // stage select, tutorialStart, stageStart, playingSlowMotion, stageEnd, gameOverShare and
    // reviewLater.
    Press(*this, "OnStageSelectLeaderboardPressed");
    Press(*this, "OnStageSelectColorsPressed");
    Enter(GameState::Tutorial);
    Enter(GameState::Playing, 0.0f);
    Press(*this, "OnPlayingSlowMotionPressed");
    Enter(GameState::GameOver);
    Press(*this, "OnGameOverSharePressed");
    Enter(GameState::ReviewPrompt);
    Press(*this, "OnReviewLater");
    // Indexed by the numeric value of the table's parameter type, so the order must follow that
    // enumeration: 0 is text, 1 int, 2 float and 3 bool.
    constexpr const char* kTypes[] = {"text", "int", "float", "bool"};
    const auto& events = host->world().analytics.events;
    ASSERT_GE(events.size(), 8u);
    for (const RecordedEvent& event : events) {
        SCOPED_TRACE(event.name);
        const analytics::EventEntry* entry = analytics::FindEvent(event.name);
        ASSERT_NE(entry, nullptr) << "not in the table";
        // Equal counts are required before the loop, which uses one index for both the sent
        // parameters and the table's entry.
        ASSERT_EQ(event.params.size(), static_cast<std::size_t>(entry->count));
        for (std::size_t i = 0; i < event.params.size(); ++i) {
            EXPECT_EQ(event.params[i].first, entry->params[i].name);
            EXPECT_EQ(event.types[i], kTypes[static_cast<int>(entry->params[i].type)]) << event.params[i].first;
        }
    }
}

}  // namespace
}  // namespace zorblent
