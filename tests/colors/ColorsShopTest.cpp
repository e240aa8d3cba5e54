#include <gtest/gtest.h>

#include <algorithm>

#include "tests/colors/ColorsFixture.h"

namespace zorblent {
namespace {

class ColorsShop : public testing_colors::ColorsFixture {
  protected:
    void OpenFrom(GameState state) {
        game.m_gameState = state;
        game.OnStageSelectColorsPressed();
        game.RefreshColorsShopContents();
    }
    void Browse(int scheme) {
        game.m_colorShopActiveColor = scheme;
        game.RefreshColorsShopContents();
    }
    const testing_colors::RecordedEvent* Event(std::string_view name) const {
        for (const auto& e : analytics.events)
            if (e.name == name) return &e;
        return nullptr;
    }
    static std::vector<std::string> ParamNames(const testing_colors::RecordedEvent& e) {
        std::vector<std::string> names;
        for (const auto& [name, value] : e.params) names.push_back(name);
        return names;
    }
    static AnalyticsValue Param(const testing_colors::RecordedEvent& e, std::string_view name) {
        for (const auto& [n, value] : e.params)
            if (n == name) return value;
        ADD_FAILURE() << "no parameter " << name;
        return 0;
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const Element* e :
             {game.colorsShopBuy, game.colorsShopLocked, game.colorsShopToggle, game.colorsShopCost})
            if (e->ActiveSelf()) shown.push_back(e->name);
        return shown;
    }
    bool HasStored(std::string_view key, int value) const {
        return preferences.HasKey(key) && preferences.GetInt(key) == value;
    }
};

using Strings = std::vector<std::string>;

TEST_F(ColorsShop, ANewPlayerOpensOnAzureWithNothingToBuyOrSwitch) {
    OpenFrom(GameState::StageSelect);
    EXPECT_EQ(game.m_gameState, GameState::ColorsShop);
    EXPECT_EQ(game.m_colorShopActiveColor, 0);
    EXPECT_EQ(Text(game.colorsShopName), "AZURE");
    EXPECT_EQ(Text(game.colorsShopNumber), "1/72");
    EXPECT_EQ(Text(game.colorsShopCollectionStatusText), "1/72 (1%)");
    EXPECT_EQ(Shown(), Strings{});
    EXPECT_EQ(game.colorsShopToggleImage->localScale, (Vec3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(soundsPlayed, Strings{"soundUICycle"});
}

TEST_F(ColorsShop, OpeningSendsTheSummaryAndRemembersWhereItCameFrom) {
    game.m_difficulty = Difficulty::Hard;
    game.m_lastTime = 12.5f;
    game.m_bestTime[2] = 40.0f;
    game.m_attempts[2] = 9;
    game.m_coins = 7;
    game.m_coinsTotal = 300;
    game.m_coinsTotalGameplay = 250;
    game.m_coinsTotalReward = 50;
    OpenFrom(GameState::GameOver);
    EXPECT_EQ(game.m_returnToGameState, GameState::GameOver);
    ASSERT_EQ(analytics.events.size(), 1u);
    const auto& e = analytics.events[0];
    EXPECT_EQ(e.name, "stageSelectColors");
    EXPECT_EQ(ParamNames(e), (Strings{"difficulty", "time", "bestTime", "attempts", "coins", "coinsTotal",
                                      "coinsTotalGameplay", "coinsTotalReward", "colorsOwned"}));
    EXPECT_EQ(Param(e, "difficulty"), AnalyticsValue(std::string_view("Hard")));
    EXPECT_EQ(Param(e, "time"), AnalyticsValue(12.5f));
    EXPECT_EQ(Param(e, "bestTime"), AnalyticsValue(40.0f));
    EXPECT_EQ(Param(e, "attempts"), AnalyticsValue(9));
    EXPECT_EQ(Param(e, "coinsTotalReward"), AnalyticsValue(50));
    EXPECT_EQ(Param(e, "colorsOwned"), AnalyticsValue(1));
}

TEST_F(ColorsShop, OpeningWithCoinsShowsTheFirstAffordableSchemeAndBuyingItPays) {
    game.m_coins = 100;
    OpenFrom(GameState::StageSelect);
    EXPECT_EQ(game.m_colorShopActiveColor, 1);
    EXPECT_EQ(Text(game.colorsShopName), "SHOCKING PINK");
    EXPECT_EQ(Text(game.colorsShopCostText), "25");
    EXPECT_EQ(Shown(), (Strings{"colorsShopBuy", "colorsShopCost"}));

    AdvanceClock(3.0f);
    soundsPlayed.clear();
    game.OnColorsShopBuyPressed();
    EXPECT_EQ(game.m_coins, 75);
    EXPECT_TRUE(HasStored("Color1", 1));
    EXPECT_TRUE(HasStored("Coins", 75));
    EXPECT_EQ(game.m_listColorsOwned, (std::vector<int>{0, 1}));
    EXPECT_EQ(game.m_listColorsOwnedAndEnabled, (std::vector<int>{0, 1}));
    EXPECT_FLOAT_EQ(game.m_flashTimer, 3.0f);
    EXPECT_EQ(soundsPlayed, Strings{"soundNewUnlock"});
    EXPECT_EQ(Text(game.colorsShopCollectionStatusText), "2/72 (2%)");
    EXPECT_EQ(Shown(), Strings{"colorsShopToggle"});  // owned now, and two owned: the switch appears

    const auto* bought = Event("colorBought");
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(ParamNames(*bought),
              (Strings{"difficulty", "time", "bestTime", "attempts", "colorPurchased", "coinsBeforePurchase",
                       "coinsTotal", "colorsOwnedBeforePurchase"}));
    EXPECT_EQ(Param(*bought, "colorPurchased"), AnalyticsValue(std::string_view("shocking pink")));
    EXPECT_EQ(Param(*bought, "coinsBeforePurchase"), AnalyticsValue(100));
    EXPECT_EQ(Param(*bought, "colorsOwnedBeforePurchase"), AnalyticsValue(1));
}

TEST_F(ColorsShop, BuyingIsRefusedWithoutEnoughCoinsOrWhenOwned) {
    struct Case {
        const char* what;
        int coins;
        int scheme;
    };
    const Case cases[] = {{"one coin short", 24, 1}, {"already owned", 500, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.m_gameState = GameState::ColorsShop;
        game.m_coins = c.coins;
        Browse(c.scheme);
        AdvanceClock(1.0f);
        soundsPlayed.clear();
        game.OnColorsShopBuyPressed();
        EXPECT_EQ(soundsPlayed, Strings{"soundUIDenied"});
        EXPECT_FLOAT_EQ(game.m_coinBounceTime, time.FrameClock());
        EXPECT_EQ(game.m_coins, c.coins);
        EXPECT_EQ(game.m_listColorsOwned, std::vector<int>{0});
        EXPECT_FALSE(preferences.HasKey("Coins"));
        EXPECT_EQ(Event("colorBought"), nullptr);
    }
}

TEST_F(ColorsShop, ShopButtonsActOnlyInTheShop) {
    game.m_gameState = GameState::StageSelect;
    game.m_coins = 100;
    game.m_colorShopActiveColor = 1;
    Own({0, 5});
    game.OnColorsShopBuyPressed();
    game.m_colorShopActiveColor = 5;
    game.OnColorsShopTogglePressed();
    game.OnColorsShopBackPressed();
    EXPECT_EQ(game.m_gameState, GameState::StageSelect);
    EXPECT_EQ(game.m_coins, 100);
    EXPECT_EQ(game.m_listColorsOwnedAndEnabled, (std::vector<int>{0, 5}));
    EXPECT_TRUE(soundsPlayed.empty());
    EXPECT_TRUE(preferences.Values().empty());
}

TEST_F(ColorsShop, AffordabilityQueries) {
    struct Case {
        const char* what;
        int coins;
        bool ownAll;
        bool canBuy;
        int minimum;
        int first;
    };
    const Case cases[] = {
        {"one short of the cheapest", 24, false, false, 1, 7},
        {"exactly the cheapest", 25, false, true, 0, 1},
        {"rich", 1000, false, true, -975, 1},
        {"everything owned", 1000, true, false, -1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Own({0});
        if (c.ownAll) game.m_colorsOwned.assign(kColorSchemeCount, 1);
        game.m_coins = c.coins;
        game.m_colorShopActiveColor = 7;
        EXPECT_EQ(game.CanPlayerBuyAnyColor(), c.canBuy);
        EXPECT_EQ(game.GetMinimumCoinsToNextColorPlayerCanBuy(), c.minimum);
        EXPECT_EQ(game.GetFirstColorPlayerCanBuy(), c.first);
    }
}

TEST_F(ColorsShop, TheFirstAffordableSchemeSkipsOwnedOnes) {
    Own({0, 1});
    game.m_coins = 100;
    EXPECT_EQ(game.GetFirstColorPlayerCanBuy(), 4);  // poison, the first 100-coin scheme
    EXPECT_EQ(game.GetMinimumCoinsToNextColorPlayerCanBuy(), 0);
}

TEST_F(ColorsShop, OwningEverythingReadsFullCollection) {
    game.m_gameState = GameState::ColorsShop;
    game.m_colorsOwned.assign(kColorSchemeCount, 1);
    Browse(71);
    EXPECT_EQ(Text(game.colorsShopCollectionStatusText), "72/72 (100%)");
    EXPECT_EQ(Text(game.colorsShopNumber), "72/72");
    EXPECT_EQ(Text(game.colorsShopName), "ROBIN EGG");
    EXPECT_EQ(Shown(), Strings{"colorsShopToggle"});
}

TEST_F(ColorsShop, ThePriceIsRedExactlyWhenTheCoinsFallShort) {
    game.m_gameState = GameState::ColorsShop;
    struct Case {
        int coins;
        const char* text;
        Strings shown;
    };
    const Case cases[] = {
        {149, "<color=\"#ff0000\">150</color>", {"colorsShopLocked", "colorsShopCost"}},
        {150, "150", {"colorsShopBuy", "colorsShopCost"}},
    };
    for (const Case& c : cases) {
        game.m_coins = c.coins;
        Browse(2);  // summer field, 150
        EXPECT_EQ(Text(game.colorsShopCostText), c.text);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(ColorsShop, SwitchingOffAndOnKeepsOneSchemeOnAndRejoinsAtTheEnd) {
    game.m_gameState = GameState::ColorsShop;
    Own({0, 5});
    AdvanceClock(2.0f);

    Browse(5);
    game.OnColorsShopTogglePressed();
    EXPECT_EQ(game.m_listColorsOwnedAndEnabled, std::vector<int>{0});
    EXPECT_TRUE(HasStored("ColorDisabled5", 1));
    EXPECT_EQ(game.colorsShopToggleImage->localScale, (Vec3{-1.0f, 1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(game.m_flashTimer, 2.0f);
    ASSERT_NE(Event("colorToggled"), nullptr);
    EXPECT_EQ(ParamNames(*Event("colorToggled")), (Strings{"colorToggled", "colorDisabled", "colorsOwned"}));
    EXPECT_EQ(Param(*Event("colorToggled"), "colorToggled"), AnalyticsValue(std::string_view("shifterx2")));
    EXPECT_EQ(Param(*Event("colorToggled"), "colorDisabled"), AnalyticsValue(1));
    EXPECT_EQ(Param(*Event("colorToggled"), "colorsOwned"), AnalyticsValue(2));

    Browse(0);
    soundsPlayed.clear();
    game.OnColorsShopTogglePressed();
    EXPECT_EQ(soundsPlayed, Strings{"soundUIDenied"});
    EXPECT_EQ(game.m_listColorsOwnedAndEnabled, std::vector<int>{0});
    EXPECT_FALSE(preferences.HasKey("ColorDisabled0"));

    Browse(5);
    soundsPlayed.clear();
    game.OnColorsShopTogglePressed();
    EXPECT_EQ(soundsPlayed, Strings{"soundUIAccept"});
    EXPECT_EQ(game.m_listColorsOwnedAndEnabled, (std::vector<int>{0, 5}));
    EXPECT_TRUE(HasStored("ColorDisabled5", 0));
    EXPECT_EQ(game.colorsShopToggleImage->localScale, (Vec3{1.0f, 1.0f, 1.0f}));
}

TEST_F(ColorsShop, ASwitchedBackSchemeJoinsTheEndOfTheRotation) {
    game.m_gameState = GameState::ColorsShop;
    Own({2, 5, 0});
    Browse(2);
    game.OnColorsShopTogglePressed();
    game.OnColorsShopTogglePressed();
    EXPECT_EQ(game.m_listColorsOwnedAndEnabled, (std::vector<int>{5, 0, 2}));
    EXPECT_EQ(game.m_listColorsOwned, (std::vector<int>{2, 5, 0}));
}

TEST_F(ColorsShop, ASchemeNotOwnedCannotBeSwitched) {
    game.m_gameState = GameState::ColorsShop;
    Own({0, 5});
    Browse(3);
    game.OnColorsShopTogglePressed();
    EXPECT_EQ(soundsPlayed, Strings{"soundUIDenied"});
    EXPECT_EQ(game.m_listColorsOwnedAndEnabled, (std::vector<int>{0, 5}));
    EXPECT_FALSE(preferences.HasKey("ColorDisabled3"));
}

TEST_F(ColorsShop, ArrowsWrapAroundTheCatalogue) {
    struct Case {
        int from;
        bool right;
        int to;
    };
    const Case cases[] = {{71, true, 0}, {0, false, 71}, {10, true, 11}, {10, false, 9}};
    for (const Case& c : cases) {
        game.m_colorShopActiveColor = c.from;
        game.m_stateTimer = 1.0f;
        soundsPlayed.clear();
        if (c.right) {
            game.OnColorsShopRightPressed();
        } else {
            game.OnColorsShopLeftPressed();
        }
        EXPECT_EQ(game.m_colorShopActiveColor, c.to) << c.from;
        EXPECT_EQ(game.m_animateRightArrow, c.right);
        EXPECT_EQ(game.m_animateLeftArrow, !c.right);
        EXPECT_EQ(game.m_stateTimer, 0.0f);
        EXPECT_EQ(soundsPlayed, Strings{"soundUICycle"});
        EXPECT_EQ(Text(game.colorsShopNumber), std::to_string(c.to + 1) + "/72");
    }
}

TEST_F(ColorsShop, BackReturnsToTheRememberedScreen) {
    for (GameState from : {GameState::StageSelect, GameState::GameOver}) {
        OpenFrom(from);
        soundsPlayed.clear();
        game.OnColorsShopBackPressed();
        EXPECT_EQ(game.m_gameState, from);
        EXPECT_EQ(game.m_returnToGameState, GameState::Invalid);
        EXPECT_EQ(soundsPlayed, Strings{"soundUICycle"});
    }
}

TEST_F(ColorsShop, TheTooExpensivePanelBouncesTheWallet) {
    AdvanceClock(4.5f);
    game.OnColorsShopLockedPressed();
    EXPECT_EQ(soundsPlayed, Strings{"soundUIDenied"});
    EXPECT_FLOAT_EQ(game.m_coinBounceTime, 4.5f);
}

}  // namespace
}  // namespace zorblent
