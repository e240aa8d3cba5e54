// The colours shop: one catalogue scheme at a time, bought with coins and switched on and off; and
// the affordability queries that the stage-select and game-over screens advertise the shop with.
#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstddef>
#include <cstdio>

#include "game/Game.h"
#include "game/drawing/ColorCatalogue.h"
#include "game/progress/PreferenceKeys.h"

namespace zorblent {

namespace {

constexpr int kSchemeCount = kColorSchemeCount;

// The shop's texts are short; one stack buffer each keeps the handlers free of temporaries.
using TextBuffer = std::array<char, 64>;

// printf into the buffer (checked by the compiler), cut to the buffer's size.
[[gnu::format(printf, 2, 3)]] std::string_view Format(TextBuffer& buffer, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    if (written < 0) return {};
    // vsnprintf returns the length the whole text would have had, not what was written: 70
    // characters wanted in this 64-byte buffer give min(70, 63) = 63, which leaves out the
    // terminating zero.
    return {buffer.data(), std::min(static_cast<std::size_t>(written), buffer.size() - 1)};
}

// Changes ASCII letters alone and writes no terminating zero, so the result must be read through
// the view's length. The view points into `buffer` and holds until that is written again.
std::string_view UpperCase(TextBuffer& buffer, std::string_view text) {
    const std::size_t n = std::min(text.size(), buffer.size());
    for (std::size_t k = 0; k < n; ++k) {
        const char c = text[k];
        buffer[k] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return {buffer.data(), n};
}

// `index` is not checked here, so callers must pass 0..kSchemeCount - 1.
const ColorData& Scheme(int index) {
    return Game::m_colorData[static_cast<std::size_t>(index)];
}

// Owned schemes counted as the store's flags are read everywhere else: zero or not.
int OwnedCount(const Game& game) {
    int n = 0;
    for (int k = 0; k < kSchemeCount; ++k) n += game.IsColorOwned(k) ? 1 : 0;
    return n;
}

// The lowest scheme not owned that the coins pay for; -1 when there is none.
int FirstAffordable(const Game& game) {
    // Goes by catalogue order, not price: a dearer scheme with a lower index wins over a cheaper
    // later one.
    for (int k = 0; k < kSchemeCount; ++k)
        if (!game.IsColorOwned(k) && Scheme(k).cost <= game.m_coins) return k;
    return -1;
}

// Counts the list of owned schemes, where OwnedCount counts the flags; a purchase has to update
// both to keep them in step.
int ColorsOwnedParam(const Game& game) {
    return static_cast<int>(game.m_listColorsOwned.size());
}

// Must run before the purchase is applied, because it reads the live coins and owned list as the
// values before it.
void SendColorBought(Game& game, const ColorData& scheme) {
    const auto d = static_cast<std::size_t>(game.m_difficulty);
    EventParams params;
    params.Add("difficulty", DifficultyName(game.m_difficulty))
        .Add("time", game.m_lastTime)
        .Add("bestTime", game.m_bestTime[d])
        .Add("attempts", game.m_attempts[d])
        .Add("colorPurchased", scheme.name)
        .Add("coinsBeforePurchase", game.m_coins)
        .Add("coinsTotal", game.m_coinsTotal)
        .Add("colorsOwnedBeforePurchase", ColorsOwnedParam(game));
    game.SendEvent("colorBought", params);
}

void SendColorToggled(Game& game, const ColorData& scheme, int disabled) {
    EventParams params;
    params.Add("colorToggled", scheme.name).Add("colorDisabled", disabled).Add("colorsOwned", ColorsOwnedParam(game));
    game.SendEvent("colorToggled", params);
}

// Writes the flag in memory and in the preferences together. A vector shorter than the catalogue
// is first filled up with zeros, so the write by index stays in bounds.
void SetSchemeFlag(Game& game, std::vector<int>& flags, std::string_view keyBase, int scheme, int value) {
    if (flags.size() < static_cast<std::size_t>(kSchemeCount)) flags.resize(kSchemeCount, 0);
    flags[static_cast<std::size_t>(scheme)] = value;
    game.m_platform.preferences.SetInt(IndexedKey(keyBase, scheme), value);
}

// Every change of what the shop shows also regenerates the menu track behind it.
void RefreshShopAndTrack(Game& game) {
    game.RefreshColorsShopContents();
    game.GenerateNewTrack(game.m_difficulty, true);
}

void Browse(Game& game, int step) {
    game.PlaySound(game.soundUICycle);
    game.m_stateTimer = 0.0f;
    // Adding kSchemeCount keeps the left side of % from going negative when stepping left from 0.
    // Were there 10 schemes, (0 + 10 - 1) % 10 would wrap to 9, and (9 + 10 + 1) % 10 back to 0.
    game.m_colorShopActiveColor = (game.m_colorShopActiveColor + kSchemeCount + step) % kSchemeCount;
    RefreshShopAndTrack(game);
    game.m_animateLeftArrow = step < 0;
    game.m_animateRightArrow = step > 0;
}

}  // namespace

bool Game::CanPlayerBuyAnyColor() const {
    return FirstAffordable(*this) >= 0;
}

int Game::GetMinimumCoinsToNextColorPlayerCanBuy() const {
    bool anyNotOwned = false;
    int minimum = 0;
    for (int k = 0; k < kSchemeCount; ++k) {
        if (IsColorOwned(k)) continue;
        const int missing = Scheme(k).cost - m_coins;
        // The first scheme not owned sets the minimum outright, since starting from 0 would beat
        // every real shortfall. With 30 coins and costs of 50 and 40, the shortfalls are 20 and
        // 10, and 10 is returned.
        minimum = anyNotOwned ? std::min(minimum, missing) : missing;
        anyNotOwned = true;
    }
    return anyNotOwned ? minimum : -1;
}

int Game::GetFirstColorPlayerCanBuy() const {
    const int first = FirstAffordable(*this);
    // With nothing to buy, the shop stays on the scheme it last showed, so the result can be used
    // as an index where FirstAffordable's -1 could not.
    return first >= 0 ? first : m_colorShopActiveColor;
}

void Game::RefreshColorsShopContents() {
    const int i = m_colorShopActiveColor;
    const ColorData& scheme = Scheme(i);
    const bool owned = IsColorOwned(i);
    const bool affordable = m_coins >= scheme.cost;
    const int n = OwnedCount(*this);

    // One buffer serves all the texts below, so each SetText must be done with its view before the
    // next call overwrites it.
    TextBuffer text;
    // The percentage is cut to a whole number: 7 of 24 shows 29%. Multiplying before dividing
    // keeps it from collapsing to 0.
    SetText(colorsShopCollectionStatusText, Format(text, "%d/%d (%d%%)", n, kSchemeCount, n * 100 / kSchemeCount));
    SetText(colorsShopNumber, Format(text, "%d/%d", i + 1, kSchemeCount));
    // Both formats take exactly one int, so the choice between them is free; a price out of reach
    // is wrapped in a colour tag.
    SetText(colorsShopCostText, Format(text, affordable ? "%d" : "<color=\"#ff8080\">%d</color>", scheme.cost));
    SetText(colorsShopName, UpperCase(text, scheme.name));

    // Buy and locked exclude each other, and an owned scheme shows neither.
    colorsShopBuy->SetActive(!owned && affordable);
    colorsShopLocked->SetActive(!owned && !affordable);
    // With a single owned scheme there is nothing to switch to, so the toggle stays hidden.
    colorsShopToggle->SetActive(owned && n > 1);
    colorsShopToggleImage->localScale = IsColorDisabled(i) ? Vec3{-1.0f, 1.0f, 1.0f} : Vec3{1.0f, 1.0f, 1.0f};
    colorsShopCost->SetActive(!owned);
}

void Game::OnStageSelectColorsPressed() {
    EventParams summary;
    SendEvent("stageSelectColors", AddSummary(summary));
    m_colorShopActiveColor = GetFirstColorPlayerCanBuy();
    // Noted before SetGameState moves on to the shop; OnColorsShopBackPressed returns to it.
    m_returnToGameState = m_gameState;
    SetGameState(GameState::ColorsShop);
    PlaySound(soundUICycle);
}

void Game::OnColorsShopLeftPressed() {
    Browse(*this, -1);
}
void Game::OnColorsShopRightPressed() {
    Browse(*this, +1);
}

void Game::OnColorsShopBuyPressed() {
    if (m_gameState != GameState::ColorsShop) return;
    const int i = m_colorShopActiveColor;
    const ColorData& scheme = Scheme(i);
    const float now = m_platform.time.FrameClock();
    // A refused purchase leaves before anything is reported, saved or charged. The owned check
    // also stops a second press from paying twice.
    if (m_coins < scheme.cost || IsColorOwned(i)) {
        PlaySound(soundUIDenied);
        m_coinBounceTime = now;
        return;
    }
    SendColorBought(*this, scheme);
    m_flashTimer = now;
    PlaySound(soundNewUnlock);
    SetSchemeFlag(*this, m_colorsOwned, keys::kColor, i, 1);
    m_listColorsOwned.push_back(i);
    // A new scheme joins the enabled list at once; the toggle refuses schemes not owned, so it
    // cannot have been switched off here beforehand.
    m_listColorsOwnedAndEnabled.push_back(i);
    m_coins -= scheme.cost;
    SaveCoins();
    // Comes last because the shop's contents are worked out from the new flags and the reduced
    // coins.
    RefreshShopAndTrack(*this);
}

void Game::OnColorsShopTogglePressed() {
    if (m_gameState != GameState::ColorsShop) return;
    const int i = m_colorShopActiveColor;
    const bool wasDisabled = IsColorDisabled(i);
    // A scheme not owned has no switch to press; the last scheme still on keeps the track coloured.
    if (!IsColorOwned(i) || (m_listColorsOwnedAndEnabled.size() <= 1 && !wasDisabled)) {
        PlaySound(soundUIDenied);
        return;
    }
    m_flashTimer = m_platform.time.FrameClock();
    PlaySound(soundUIAccept);
    const int disabled = wasDisabled ? 0 : 1;
    SetSchemeFlag(*this, m_colorsDisabled, keys::kColorDisabled, i, disabled);
    auto& rotation = m_listColorsOwnedAndEnabled;
    if (disabled != 0) {
        // The search result is checked because erasing end() is undefined. A scheme switched on
        // again goes to the back of the list, not to its old place.
        const auto found = std::find(rotation.begin(), rotation.end(), i);
        if (found != rotation.end()) rotation.erase(found);
    } else {
        rotation.push_back(i);
    }
    // Sent after the change, so `disabled` reports the new state: 1 for just switched off, 0 for
    // switched on.
    SendColorToggled(*this, Scheme(i), disabled);
    RefreshShopAndTrack(*this);
}

void Game::OnColorsShopBackPressed() {
    if (m_gameState != GameState::ColorsShop) return;
    GenerateNewTrack(m_difficulty, true);
    SetGameState(m_returnToGameState);
    // Cleared only after SetGameState has been given the state to return to.
    m_returnToGameState = GameState::Invalid;
    PlaySound(soundUICycle);
}

// Gives the same denial as a refused purchase, a sound and a coin bounce, and changes no coins or
// flags.
void Game::OnColorsShopLockedPressed() {
    PlaySound(soundUIDenied);
    m_coinBounceTime = m_platform.time.FrameClock();
}

}  // namespace zorblent
