// Every analytics event the game sends, with its parameters' names and types: one table, read by
// the game's tests (what the game sends is in it) and by the score server (what it stores is in
// it), so that the two never drift apart.
#pragma once

#include <array>
#include <string_view>

namespace zorblent::analytics {

enum class ParamType { Text, Int, Float, Bool };

// The name is a view, so the text behind it must outlive the entry; the entries below all point at
// string literals.
struct ParamEntry {
    std::string_view name;
    ParamType type;
};

// A fixed array rather than a vector lets the whole table be a compile-time constant. Only the
// first `count` slots mean anything: Progress fills 6, and the other 3 stay blank (empty name,
// type Text).
struct EventEntry {
    std::string_view name;
    std::array<ParamEntry, 9> params{};
    // Written by hand beside each list, so it must change with it: too small hides the last
    // parameters from FindParam, too large lets it match blank slots, and above 9 it would read
    // past the array.
    int count = 0;
};

namespace detail {
// One constant per shared parameter, so its spelling and type are the same in every event that
// uses it.
constexpr ParamEntry kDifficulty{"difficulty", ParamType::Text};
constexpr ParamEntry kTime{"time", ParamType::Float};
constexpr ParamEntry kBestTime{"bestTime", ParamType::Float};
constexpr ParamEntry kAttempts{"attempts", ParamType::Int};
constexpr ParamEntry kCoins{"coins", ParamType::Int};
constexpr ParamEntry kCoinsTotal{"coinsTotal", ParamType::Int};
constexpr ParamEntry kGameplay{"coinsTotalGameplay", ParamType::Int};
constexpr ParamEntry kReward{"coinsTotalReward", ParamType::Int};
constexpr ParamEntry kColorsOwned{"colorsOwned", ParamType::Int};

constexpr EventEntry Progress(std::string_view name) {
    return {name, {kDifficulty, kCoins, kCoinsTotal, kGameplay, kReward, kColorsOwned}, 6};
}
// Summary, ShareSummary and Review hold the same nine parameters and differ only in their order,
// which makes no difference to FindParam.
constexpr EventEntry Summary(std::string_view name) {
    return {name, {kDifficulty, kTime, kBestTime, kAttempts, kCoins, kCoinsTotal, kGameplay, kReward, kColorsOwned}, 9};
}
constexpr EventEntry ShareSummary(std::string_view name) {
    return {name, {kDifficulty, kTime, kCoins, kCoinsTotal, kGameplay, kReward, kColorsOwned, kBestTime, kAttempts}, 9};
}
constexpr EventEntry Review(std::string_view name) {
    return {name, {kDifficulty, kCoins, kCoinsTotal, kGameplay, kReward, kColorsOwned, kTime, kBestTime, kAttempts}, 9};
}
constexpr EventEntry Bare(std::string_view name) {
    return {name, {}, 0};
}
}  // namespace detail

// The lambda runs at compile time and keeps the using-directive out of the enclosing namespace;
// `inline` gives every file that includes this header the same table.
inline constexpr auto kEvents = [] {
    using namespace detail;
    // The array's size is deduced from the list, so a new event needs no total changed, but each
    // element must be an EventEntry.
    return std::array{
        Bare("tutorialStart"),
        Bare("tutorialEnd"),
        Progress("stageStart"),
        EventEntry{"unlockedNextStage",
                   {kDifficulty, kCoins, kCoinsTotal, kGameplay, kReward, kColorsOwned, kTime, kAttempts},
                   8},
        EventEntry{"stageEnd",
                   {kDifficulty, kCoins, kCoinsTotal, kGameplay, kReward, kColorsOwned, kTime,
                    ParamEntry{"accuracy", ParamType::Int}, ParamEntry{"fpsAvg", ParamType::Float}},
                   9},
        EventEntry{"playingSlowMotion",
                   {ParamEntry{"newSlowMotionState", ParamType::Bool}, kTime, kDifficulty, kBestTime, kAttempts, kCoins,
                    kCoinsTotal, kColorsOwned},
                   8},
        Summary("stageSelectColors"),
        EventEntry{"colorBought",
                   {kDifficulty, kTime, kBestTime, kAttempts, ParamEntry{"colorPurchased", ParamType::Text},
                    ParamEntry{"coinsBeforePurchase", ParamType::Int}, kCoinsTotal,
                    ParamEntry{"colorsOwnedBeforePurchase", ParamType::Int}},
                   8},
        EventEntry{
            "colorToggled",
            {ParamEntry{"colorToggled", ParamType::Text}, ParamEntry{"colorDisabled", ParamType::Int}, kColorsOwned},
            3},
        Summary("stageSelectLeaderboards"),
        Summary("welcomeAchievements"),
        Summary("welcomeSignIn"),
        ShareSummary("gameOverShare"),
        ShareSummary("stageSelectShare"),
        ShareSummary("gameOverFreeGift"),
        Review("reviewYes"),
        Review("reviewLater"),
        Review("reviewNo"),
        Bare("changedLanguageEnglish"),
        Bare("changedLanguageFrench"),
        Bare("changedLanguageGerman"),
        Bare("changedLanguageIndonesian"),
        Bare("changedLanguageItalian"),
        Bare("changedLanguageJapanese"),
        Bare("changedLanguageKorean"),
        Bare("changedLanguagePortuguese"),
        Bare("changedLanguageRussian"),
        Bare("changedLanguageSpanish"),
        Bare("changedLanguageChineseSimplified"),
        Bare("changedLanguageChineseTraditional"),
    };
}();

// The event of that name; null for a name the game never sends.
constexpr const EventEntry* FindEvent(std::string_view name) {
    // Names match exactly, case included, and a repeated name would find its first entry. The
    // pointer is into the constant table, so it stays valid.
    for (const EventEntry& event : kEvents)
        if (event.name == name) return &event;
    return nullptr;
}

// The parameter of that name in the event; null when the event has none of that name.
constexpr const ParamEntry* FindParam(const EventEntry& event, std::string_view name) {
    // Stopping at `count` keeps an empty name from matching a blank slot: in "colorToggled" only
    // slots 0 to 2 are compared, so "colorDisabled" is found at 1 and "" gives null. The result
    // points into `event` and lives only as long as it does.
    for (int i = 0; i < event.count; ++i)
        if (event.params[static_cast<std::size_t>(i)].name == name) return &event.params[static_cast<std::size_t>(i)];
    return nullptr;
}

}  // namespace zorblent::analytics
