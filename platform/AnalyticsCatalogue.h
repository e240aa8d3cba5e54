// Every analytics event the game sends, with its parameters' names and types: one table, read by
// the game's tests (what the game sends is in it) and by the score server (what it stores is in
// it), so that the two never drift apart.
#pragma once

#include <array>
#include <string_view>

namespace zorblent::analytics {

enum class ParamType { Text, Int, Float, Bool };

struct ParamSpec {
    std::string_view name;
    ParamType type;
};

struct EventSpec {
    std::string_view name;
    std::array<ParamSpec, 9> params{};
    int count = 0;
};

namespace detail {
constexpr ParamSpec kDifficulty{"difficulty", ParamType::Text};
constexpr ParamSpec kTime{"time", ParamType::Float};
constexpr ParamSpec kBestTime{"bestTime", ParamType::Float};
constexpr ParamSpec kAttempts{"attempts", ParamType::Int};
constexpr ParamSpec kCoins{"coins", ParamType::Int};
constexpr ParamSpec kCoinsTotal{"coinsTotal", ParamType::Int};
constexpr ParamSpec kGameplay{"coinsTotalGameplay", ParamType::Int};
constexpr ParamSpec kReward{"coinsTotalReward", ParamType::Int};
constexpr ParamSpec kColorsOwned{"colorsOwned", ParamType::Int};

constexpr EventSpec Progress(std::string_view name) {
    return {name, {kDifficulty, kCoins, kCoinsTotal, kGameplay, kReward, kColorsOwned}, 6};
}
constexpr EventSpec Summary(std::string_view name) {
    return {name, {kDifficulty, kTime, kBestTime, kAttempts, kCoins, kCoinsTotal, kGameplay, kReward, kColorsOwned}, 9};
}
constexpr EventSpec ShareSummary(std::string_view name) {
    return {name, {kDifficulty, kTime, kCoins, kCoinsTotal, kGameplay, kReward, kColorsOwned, kBestTime, kAttempts}, 9};
}
constexpr EventSpec Review(std::string_view name) {
    return {name, {kDifficulty, kCoins, kCoinsTotal, kGameplay, kReward, kColorsOwned, kTime, kBestTime, kAttempts}, 9};
}
constexpr EventSpec Bare(std::string_view name) {
    return {name, {}, 0};
}
}  // namespace detail

inline constexpr auto kEvents = [] {
    using namespace detail;
    return std::array{
        Bare("tutorialStart"),
        Bare("tutorialEnd"),
        Progress("stageStart"),
        EventSpec{"unlockedNextStage",
                  {kDifficulty, kCoins, kCoinsTotal, kGameplay, kReward, kColorsOwned, kTime, kAttempts},
                  8},
        EventSpec{"stageEnd",
                  {kDifficulty, kCoins, kCoinsTotal, kGameplay, kReward, kColorsOwned, kTime,
                   ParamSpec{"accuracy", ParamType::Int}, ParamSpec{"fpsAvg", ParamType::Float}},
                  9},
        EventSpec{"playingSlowMotion",
                  {ParamSpec{"newSlowMotionState", ParamType::Bool}, kTime, kDifficulty, kBestTime, kAttempts, kCoins,
                   kCoinsTotal, kColorsOwned},
                  8},
        Summary("stageSelectColors"),
        EventSpec{"colorBought",
                  {kDifficulty, kTime, kBestTime, kAttempts, ParamSpec{"colorPurchased", ParamType::Text},
                   ParamSpec{"coinsBeforePurchase", ParamType::Int}, kCoinsTotal,
                   ParamSpec{"colorsOwnedBeforePurchase", ParamType::Int}},
                  8},
        EventSpec{
            "colorToggled",
            {ParamSpec{"colorToggled", ParamType::Text}, ParamSpec{"colorDisabled", ParamType::Int}, kColorsOwned},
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
constexpr const EventSpec* FindEvent(std::string_view name) {
    for (const EventSpec& event : kEvents)
        if (event.name == name) return &event;
    return nullptr;
}

// The parameter of that name in the event; null when the event has none of that name.
constexpr const ParamSpec* FindParam(const EventSpec& event, std::string_view name) {
    for (int i = 0; i < event.count; ++i)
        if (event.params[static_cast<std::size_t>(i)].name == name) return &event.params[static_cast<std::size_t>(i)];
    return nullptr;
}

}  // namespace zorblent::analytics
