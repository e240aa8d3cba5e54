/*
 * Judges one saved key and value at a time against a table of known keys. The key selects a rule,
 * and the rule's kind decides which type and range the value may have. The answer is null when
 * there is nothing to object to, otherwise a fixed text naming what was expected.
 */
#include "progress/SavedValueRules.h"

#include <array>
#include <charconv>
#include <cmath>

#include "game/GameTypes.h"

namespace zorblent {

namespace {

enum class Kind {
    Flag,      // any int; only zero versus non-zero matters
    Count,     // an int of at least 0
    Time,      // a finite float of at least 0
    Language,  // a language number, Unknown included
    ReviewAnswer,
};

struct Rule {
    std::string_view base;
    int indices;  // 0: the key is the base alone; n: the base followed by 0 .. n-1 in decimal
    Kind kind;
};

constexpr int kStages = 5;
constexpr int kSchemes = 72;
constexpr int kReviewStatuses = 4;

constexpr std::array<Rule, 15> kRules = {{
    {"Language", 0, Kind::Language},
    {"SignedOut", 0, Kind::Flag},
    {"TipCounter", 0, Kind::Count},
    {"BestTime", kStages, Kind::Time},
    {"BestTimeReported", kStages, Kind::Flag},
    {"Attempts", kStages, Kind::Count},
    {"Color", kSchemes, Kind::Flag},
    {"ColorDisabled", kSchemes, Kind::Flag},
    {"ReviewStatus", 0, Kind::ReviewAnswer},
    {"CompletedGame", 0, Kind::Flag},
    {"Coins", 0, Kind::Count},
    {"CoinsTotal", 0, Kind::Count},
    {"CoinsTotalGameplay", 0, Kind::Count},
    {"CoinsTotalReward", 0, Kind::Count},
    {"Unlocked", kStages, Kind::Flag},
}};

// Accepts an index only as IndexedKey writes it. For "Color", "Color7" matches, while "Color07"
// (leading zero), "Color72" (out of range) and "Color7x" (text left over) do not.
bool Matches(const Rule& rule, std::string_view key) {
    if (!key.starts_with(rule.base)) return false;
    const std::string_view index = key.substr(rule.base.size());
    if (rule.indices == 0) return index.empty();
    if (index.empty() || (index.size() > 1 && index.front() == '0')) return false;
    int n = -1;
    const auto r = std::from_chars(index.data(), index.data() + index.size(), n);
    return r.ec == std::errc() && r.ptr == index.data() + index.size() && n >= 0 && n < rule.indices;
}

const char* IntProblem(Kind kind, int v) {
    switch (kind) {
        case Kind::Flag:
            return nullptr;
        case Kind::Count:
            return v >= 0 ? nullptr : "expected a count of at least 0";
        case Kind::Language:
            return v >= 0 && v <= static_cast<int>(PlatformLanguage::Unknown) ? nullptr : "expected a language number";
        case Kind::ReviewAnswer:
            return v >= 0 && v < kReviewStatuses ? nullptr : "expected a review answer from 0 to 3";
        // SavedValueProblem handles floats itself, so a time that gets here was stored as an int.
        case Kind::Time:
            return "expected a float";
    }
    return nullptr;
}

}  // namespace

const char* SavedValueProblem(std::string_view key, const PreferenceValue& value) {
    // One base may begin another: "ColorDisabled7" also starts with "Color", but "Disabled7" is no
    // number, so the search goes on to its own rule.
    for (const Rule& rule : kRules) {
        if (!Matches(rule, key)) continue;
        if (const float* f = std::get_if<float>(&value)) {
            if (rule.kind != Kind::Time) return "expected an int";
            // Infinity would pass the comparison alone, hence the finite test.
            return std::isfinite(*f) && *f >= 0.0f ? nullptr : "expected a time of at least 0 seconds";
        }
        return IntProblem(rule.kind, std::get<int>(value));
    }
    // A key that no rule knows is not reported as a problem.
    return nullptr;
}

}  // namespace zorblent
