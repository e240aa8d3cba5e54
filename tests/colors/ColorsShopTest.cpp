/*
 * Plays the colour shop by pressing its button handlers and checks what follows in the game's
 * fields, the on-screen texts, the stored preferences, the recorded events and the sounds played.
 * The usual path is to seed the preferences through Start, reach the shop, browse to a scheme and
 * press a button. Some tests write game fields directly after Start, which changes memory but not
 * the store. The owned list and the owned-and-enabled list are compared in order, since a scheme's
 * place in them depends on when it joined.
 */
#include <gtest/gtest.h>

#include "tests/colors/ColorsFixture.h"

namespace zorblent {
namespace {

using testing_colors::Strings;

class ColorsShop : public testing_colors::ColorsTest {
protected:
    // The result follows the order of this list, so expected values must name the controls as buy,
    // locked, toggle, cost.
    Strings ShownControls() const {
        Strings shown;
        for (const char* name : {"colorsShopBuy", "colorsShopLocked", "colorsShopToggle", "colorsShopCost"})
            if (host.Shown(name)) shown.push_back(name);
        return shown;
    }
    static Strings ParamNames(const RecordedEvent& e) {
        Strings names;
        for (const auto& [name, value] : e.params) names.push_back(name);
        return names;
    }
    static std::string Param(const RecordedEvent& e, std::string_view name) {
        for (const auto& [n, value] : e.params)
            if (n == name) return value;
        ADD_FAILURE() << "no parameter " << name;
        return {};
    }
    // Asks for the key first, so a key that was never written is not taken for a stored 0.
    bool Stored(std::string_view key, int value) {
        return host.world().preferences.HasKey(key) && host.world().preferences.GetInt(key) == value;
    }
    // The sign of x tells the switch's state: 1 while the browsed scheme is on, -1, a mirrored
    // image, while it is off.
    Vec3 ToggleScale() { return host.Find("colorsShopToggleImage")->localScale; }
};

TEST_F(ColorsShop, ANewPlayerOpensOnAzureWithNothingToBuyOrSwitch) {
    Start();
    OpenShop();
    EXPECT_EQ(game().m_colorShopActiveColor, 0);
    EXPECT_EQ(Text("colorsShopName"), "AZURE");
    EXPECT_EQ(Text("colorsShopNumber"), "1/72");
    EXPECT_EQ(Text("colorsShopCollectionStatusText"), "1/72 (1%)");
    // Azure is already owned, so there is no price or buy button, and as the sole owned scheme it
    // gets no switch.
    EXPECT_EQ(ShownControls(), Strings{});
    EXPECT_EQ(ToggleScale(), (Vec3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(sounds.played, Strings{"soundUICycle"});
}

TEST_F(ColorsShop, OpeningSendsTheSummary) {
    Start({{"Coins", 7}, {"CoinsTotal", 300}, {"CoinsTotalGameplay", 250}, {"CoinsTotalReward", 50}, {"Attempts0", 9}});
    ReachStageSelect();
    game().m_lastTime = 12.5f;
    host.Press("OnStageSelectColorsPressed");
    const RecordedEvent* e = Event("stageSelectColors");
    ASSERT_NE(e, nullptr);
    // Comparing the whole list fixes the order and the number format as well: 12.5 keeps its
    // fraction, while a best time of zero is written as 0.
    EXPECT_EQ(e->params, (std::vector<std::pair<std::string, std::string>>{
                             {"difficulty", "Easy"},
                             {"time", "12.5"},
                             {"bestTime", "0"},
                             {"attempts", "9"},
                             {"coins", "7"},
                             {"coinsTotal", "300"},
                             {"coinsTotalGameplay", "250"},
                             {"coinsTotalReward", "50"},
                             {"colorsOwned", "1"},
                         }));
}

TEST_F(ColorsShop, OpeningWithCoinsShowsTheFirstAffordableSchemeAndBuyingItPays) {
    Start({{"Coins", 100}});
    OpenShop();
    EXPECT_EQ(game().m_colorShopActiveColor, 1);
    EXPECT_EQ(Text("colorsShopName"), "SHOCKING PINK");
    EXPECT_EQ(Text("colorsShopCostText"), "25");
    EXPECT_EQ(ShownControls(), (Strings{"colorsShopBuy", "colorsShopCost"}));

    host.Run(0.5f);
    sounds.played.clear();
    host.Press("OnColorsShopBuyPressed");
    // 100 - 25 = 75, and both the balance and the new ownership are in the store straight after
    // the press.
    EXPECT_EQ(game().m_coins, 75);
    EXPECT_TRUE(Stored("Color1", 1));
    EXPECT_TRUE(Stored("Coins", 75));
    // A bought scheme joins the end of both lists, after scheme 0; lists loaded from the store end
    // with scheme 0 instead, as in the tests that start with Color5.
    EXPECT_EQ(game().m_listColorsOwned, (std::vector<int>{0, 1}));
    EXPECT_EQ(game().m_listColorsOwnedAndEnabled, (std::vector<int>{0, 1}));
    EXPECT_FLOAT_EQ(game().m_flashTimer, Now());
    EXPECT_EQ(sounds.played, Strings{"soundNewUnlock"});
    // 2 of 72 is 2.78 percent: the figure is cut down, not rounded.
    EXPECT_EQ(Text("colorsShopCollectionStatusText"), "2/72 (2%)");
    EXPECT_EQ(ShownControls(), Strings{"colorsShopToggle"});  // owned now, and two owned: the switch appears

    const RecordedEvent* bought = Event("colorBought");
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(ParamNames(*bought), (Strings{"difficulty", "time", "bestTime", "attempts", "colorPurchased",
                                            "coinsBeforePurchase", "coinsTotal", "colorsOwnedBeforePurchase"}));
    EXPECT_EQ(Param(*bought, "colorPurchased"), "shocking pink");
    // The event carries the state before the purchase: 100 coins and 1 scheme, not 75 and 2.
    EXPECT_EQ(Param(*bought, "coinsBeforePurchase"), "100");
    EXPECT_EQ(Param(*bought, "colorsOwnedBeforePurchase"), "1");
}

TEST_F(ColorsShop, BuyingIsRefusedWithoutEnoughCoinsOrWhenOwned) {
    Start({{"Coins", 24}});
    OpenShop();
    struct Case {
        const char* what;
        int coins;
        int scheme;
    };
    const Case cases[] = {{"one coin short", 24, 1}, {"already owned", 500, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game().m_coins = c.coins;
        BrowseTo(c.scheme);
        host.Run(0.5f);  // the wallet counts to the new coins meanwhile
        sounds.played.clear();
        host.Press("OnColorsShopBuyPressed");
        EXPECT_EQ(sounds.played, Strings{"soundUIDenied"});
        EXPECT_FLOAT_EQ(game().m_coinBounceTime, Now());
        EXPECT_EQ(game().m_coins, c.coins);
        EXPECT_EQ(game().m_listColorsOwned, std::vector<int>{0});
        // The case's coins were set in memory only, so the store still holding 24 from Start shows
        // that a refusal saves nothing.
        EXPECT_TRUE(Stored("Coins", 24));
        EXPECT_FALSE(host.world().preferences.HasKey("Color1"));
        EXPECT_EQ(Event("colorBought"), nullptr);
    }
}

TEST_F(ColorsShop, ShopButtonsActOnlyInTheShop) {
    Start({{"Coins", 100}, {"Color5", 1}});
    ReachStageSelect();
    // Scheme 5 is owned and enabled beside scheme 0, so in the shop the toggle would succeed here;
    // the game state is what holds it back.
    game().m_colorShopActiveColor = 5;
    sounds.played.clear();
    for (const char* handler : {"OnColorsShopBuyPressed", "OnColorsShopTogglePressed", "OnColorsShopBackPressed"})
        host.Press(handler);
    EXPECT_EQ(game().m_gameState, GameState::StageSelect);
    EXPECT_EQ(game().m_coins, 100);
    EXPECT_EQ(game().m_listColorsOwnedAndEnabled, (std::vector<int>{5, 0}));
    // Even the denied sound is missing, so outside the shop these presses are ignored rather than
    // refused.
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_FALSE(host.world().preferences.HasKey("ColorDisabled5"));
}

TEST_F(ColorsShop, AffordabilityQueries) {
    Start();
    struct Case {
        const char* what;
        int coins;
        bool ownAll;
        bool canBuy;
        int minimum;
        int first;
    };
    // The minimum is the cheapest unowned price less the coins: 25 - 24 = 1, 25 - 25 = 0 and 25 -
    // 1000 = -975. With everything owned it is -1. When nothing can be bought, the first scheme
    // falls back to the active one, 7.
    const Case cases[] = {
        {"one short of the cheapest", 24, false, false, 1, 7},
        {"exactly the cheapest", 25, false, true, 0, 1},
        {"rich", 1000, false, true, -975, 1},
        {"everything owned", 1000, true, false, -1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game().m_colorsOwned.assign(kColorSchemeCount, c.ownAll ? 1 : 0);
        game().m_colorsOwned[0] = 1;
        game().m_coins = c.coins;
        game().m_colorShopActiveColor = 7;
        EXPECT_EQ(game().CanPlayerBuyAnyColor(), c.canBuy);
        EXPECT_EQ(game().GetMinimumCoinsToNextColorPlayerCanBuy(), c.minimum);
        EXPECT_EQ(game().GetFirstColorPlayerCanBuy(), c.first);
    }
}

TEST_F(ColorsShop, TheFirstAffordableSchemeSkipsOwnedOnes) {
    Start({{"Coins", 100}, {"Color1", 1}});
    EXPECT_EQ(game().GetFirstColorPlayerCanBuy(), 4);  // poison, the first 100-coin scheme
    // 100 - 100 = 0: the owned scheme 1, priced 25, is left out, or the result would be -75.
    EXPECT_EQ(game().GetMinimumCoinsToNextColorPlayerCanBuy(), 0);
}

TEST_F(ColorsShop, OwningEverythingReadsAFullCollection) {
    Start();
    game().m_colorsOwned.assign(kColorSchemeCount, 1);
    OpenShop();
    BrowseTo(71);
    EXPECT_EQ(Text("colorsShopCollectionStatusText"), "72/72 (100%)");
    EXPECT_EQ(Text("colorsShopNumber"), "72/72");
    EXPECT_EQ(Text("colorsShopName"), "ROBIN EGG");
    EXPECT_EQ(ShownControls(), Strings{"colorsShopToggle"});
}

TEST_F(ColorsShop, ThePriceIsRedExactlyWhenTheCoinsFallShort) {
    Start();
    OpenShop();
    struct Case {
        int coins;
        const char* text;
        Strings shown;
    };
    // One coin short puts the price in red tags and shows the locked panel; at exactly 150 the
    // price is plain and the buy button takes the panel's place.
    const Case cases[] = {
        {149, "<color=\"#ff8080\">150</color>", {"colorsShopLocked", "colorsShopCost"}},
        {150, "150", {"colorsShopBuy", "colorsShopCost"}},
    };
    for (const Case& c : cases) {
        game().m_coins = c.coins;
        BrowseTo(2);  // summer field, 150
        game().RefreshColorsShopContents();
        EXPECT_EQ(Text("colorsShopCostText"), c.text);
        EXPECT_EQ(ShownControls(), c.shown);
    }
}

TEST_F(ColorsShop, SwitchingOffAndOnKeepsOneSchemeOnAndRejoinsAtTheEnd) {
    Start({{"Color5", 1}});
    OpenShop();
    BrowseTo(5);
    host.Run(0.5f);
    host.Press("OnColorsShopTogglePressed");
    EXPECT_EQ(sounds.played, Strings{"soundUIAccept"});
    EXPECT_EQ(game().m_listColorsOwnedAndEnabled, std::vector<int>{0});
    // The key records that the scheme is off, so 1 means disabled, and an owned scheme without the
    // key counts as on.
    EXPECT_TRUE(Stored("ColorDisabled5", 1));
    EXPECT_EQ(ToggleScale(), (Vec3{-1.0f, 1.0f, 1.0f}));
    EXPECT_FLOAT_EQ(game().m_flashTimer, Now());
    const RecordedEvent* toggled = Event("colorToggled");
    ASSERT_NE(toggled, nullptr);
    EXPECT_EQ(toggled->params, (std::vector<std::pair<std::string, std::string>>{
                                   {"colorToggled", "shifterx2"}, {"colorDisabled", "1"}, {"colorsOwned", "2"}}));

    // Scheme 0 is now the last one on. Switching it off is denied and nothing is stored, so this
    // button can't empty the rotation.
    BrowseTo(0);
    host.Press("OnColorsShopTogglePressed");
    EXPECT_EQ(sounds.played, Strings{"soundUIDenied"});
    EXPECT_EQ(game().m_listColorsOwnedAndEnabled, std::vector<int>{0});
    EXPECT_FALSE(host.world().preferences.HasKey("ColorDisabled0"));

    BrowseTo(5);
    host.Press("OnColorsShopTogglePressed");
    EXPECT_EQ(sounds.played, Strings{"soundUIAccept"});
    // Loaded as [5, 0], the rotation becomes [0] and then [0, 5], because a scheme switched back
    // on is appended.
    EXPECT_EQ(game().m_listColorsOwnedAndEnabled, (std::vector<int>{0, 5}));
    EXPECT_TRUE(Stored("ColorDisabled5", 0));
    EXPECT_EQ(ToggleScale(), (Vec3{1.0f, 1.0f, 1.0f}));
}

TEST_F(ColorsShop, ASwitchedBackSchemeJoinsTheEndOfTheRotation) {
    Start({{"Color2", 1}, {"Color5", 1}});
    OpenShop();
    BrowseTo(2);
    host.Press("OnColorsShopTogglePressed");
    // [2, 5, 0] loses 2 at the first press and gets it back at the end at the second. The owned
    // list keeps its order, since switching doesn't change ownership.
    host.Press("OnColorsShopTogglePressed");
    EXPECT_EQ(game().m_listColorsOwnedAndEnabled, (std::vector<int>{5, 0, 2}));
    EXPECT_EQ(game().m_listColorsOwned, (std::vector<int>{2, 5, 0}));
}

TEST_F(ColorsShop, ASchemeNotOwnedCannotBeSwitched) {
    Start({{"Color5", 1}});
    OpenShop();
    BrowseTo(3);
    host.Press("OnColorsShopTogglePressed");
    EXPECT_EQ(sounds.played, Strings{"soundUIDenied"});
    EXPECT_EQ(game().m_listColorsOwnedAndEnabled, (std::vector<int>{5, 0}));
    EXPECT_FALSE(host.world().preferences.HasKey("ColorDisabled3"));
}

TEST_F(ColorsShop, ArrowsWrapAroundTheCatalogue) {
    Start();
    OpenShop();
    struct Case {
        int from;
        const char* arrow;
        int to;
        bool right;
    };
    const Case cases[] = {
        {71, "OnColorsShopRightPressed", 0, true},
        {0, "OnColorsShopLeftPressed", 71, false},
        {10, "OnColorsShopRightPressed", 11, true},
        {10, "OnColorsShopLeftPressed", 9, false},
    };
    for (const Case& c : cases) {
        BrowseTo(c.from);
        // Time passes before the press, so a state timer of 0 afterwards comes from the press
        // itself.
        host.Run(0.5f);
        host.Press(c.arrow);
        EXPECT_EQ(game().m_colorShopActiveColor, c.to) << c.from;
        EXPECT_EQ(game().m_animateRightArrow, c.right);
        EXPECT_EQ(game().m_animateLeftArrow, !c.right);
        EXPECT_EQ(game().m_stateTimer, 0.0f);
        EXPECT_EQ(sounds.played, Strings{"soundUICycle"});
        EXPECT_EQ(Text("colorsShopNumber"), std::to_string(c.to + 1) + "/72");
    }
}

TEST_F(ColorsShop, BackReturnsToTheRememberedScreen) {
    Start();
    ReachStageSelect();
    for (GameState from : {GameState::StageSelect, GameState::GameOver}) {
        game().SetGameState(from);
        host.Press("OnStageSelectColorsPressed");
        EXPECT_EQ(game().m_returnToGameState, from);
        sounds.played.clear();
        host.Press("OnColorsShopBackPressed");
        EXPECT_EQ(game().m_gameState, from);
        EXPECT_EQ(game().m_returnToGameState, GameState::Invalid);
        EXPECT_EQ(sounds.played, Strings{"soundUICycle"});
    }
}

TEST_F(ColorsShop, BackWithNoRememberedScreenGoesToTheWelcomeScreen) {
    Start();
    // Enters the shop without the colours button, which is what records the screen to return to.
    game().SetGameState(GameState::ColorsShop);
    host.Press("OnColorsShopBackPressed");
    EXPECT_EQ(game().m_gameState, GameState::Welcome);
}

TEST_F(ColorsShop, TheTooExpensivePanelBouncesTheWallet) {
    Start();
    host.Run(1.0f);
    // The shop was never opened here, so this handler answers outside it, unlike the buy, toggle
    // and back handlers.
    host.Press("OnColorsShopLockedPressed");
    EXPECT_EQ(sounds.played, Strings{"soundUIDenied"});
    EXPECT_FLOAT_EQ(game().m_coinBounceTime, Now());
}

}  // namespace
}  // namespace zorblent
