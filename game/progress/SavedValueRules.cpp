/*
 * Judges whether a value fits the key it is saved under. SavedValueProblem finds the key's entry
 * in kSavedKeys through Matches, takes its range from kRanges through SavedRangeOf, checks the
 * type the value holds and then its bounds, for ints in IntProblem. The answer is null for a
 * fitting value or else a string literal saying what was expected, which the caller must not free.
 * No state is kept between calls.
 */
#include "game/progress/SavedValueRules.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "game/progress/AudioCalibration.h"
#include "game/progress/KeyBindings.h"
#include "game/progress/PreferenceKeys.h"

namespace zorblent {

namespace {

// The first is a count, so 3 is the last answer accepted; the second is the highest step, so 10
// itself passes. The messages in IntProblem spell these bounds out and have to change with them.
constexpr int kReviewStatuses = 4;
constexpr int kVolumeSteps = 10;

// The size is explicit: a row too many does not compile, while a size raised without its row
// leaves an entry with an empty name, which no catalogue key equals.
constexpr std::array<std::pair<std::string_view, SavedRange>, 26> kRanges = {{
    {keys::kLanguage, SavedRange::Language},
    {keys::kSignedOut, SavedRange::Flag},
    {keys::kTipCounter, SavedRange::Count},
    {keys::kBestTime, SavedRange::Time},
    {keys::kBestTimeReported, SavedRange::Flag},
    {keys::kAttempts, SavedRange::Count},
    {keys::kColor, SavedRange::Flag},
    {keys::kColorDisabled, SavedRange::Flag},
    {keys::kReviewStatus, SavedRange::ReviewAnswer},
    {keys::kCompletedGame, SavedRange::Flag},
    {keys::kCoins, SavedRange::Count},
    {keys::kCoinsTotal, SavedRange::Count},
    {keys::kCoinsTotalGameplay, SavedRange::Count},
    {keys::kCoinsTotalReward, SavedRange::Count},
    {keys::kUnlocked, SavedRange::Unread},
    {keys::kMusicVolume, SavedRange::Volume},
    {keys::kEffectsVolume, SavedRange::Volume},
    {keys::kFewerFlashes, SavedRange::Switch},
    {keys::kAnalyticsOff, SavedRange::Switch},
    {keys::kFullScreen, SavedRange::Switch},
    {keys::kFlashWarningSeen, SavedRange::Switch},
    {keys::kAudioOffset, SavedRange::AudioOffset},
    {keys::kKeyLeft, SavedRange::KeyCode},
    {keys::kKeyRight, SavedRange::KeyCode},
    {keys::kKeyConfirm, SavedRange::KeyCode},
    {keys::kKeyBack, SavedRange::KeyCode},
}};

// Whether `key` is `saved` itself or, for an indexed key, its base followed by an index in range
// (in decimal, without leading zeros).
bool Matches(const SavedKey& saved, std::string_view key) {
    // A shared prefix is not enough: "BestTimeReported1" also starts with "BestTime", but the
    // rest, "Reported1", is no number, so the search goes on to the right entry.
    if (!key.starts_with(saved.name)) return false;
    const std::string_view index = key.substr(saved.name.size());
    if (saved.index == SavedIndex::None) return index.empty();
    if (index.empty() || (index.size() > 1 && index.front() == '0')) return false;
    int n = -1;
    // Parsing stops at the first character that is no digit, so "BestTime1x" yields 1 and only the
    // end check refuses it. A number too large for an int sets ec.
    const auto r = std::from_chars(index.data(), index.data() + index.size(), n);
    return r.ec == std::errc() && r.ptr == index.data() + index.size() && n >= 0 && n < SavedIndexCount(saved.index);
}

// Returns null when v fits. A 7 passes as a Flag but not as a Switch.
const char* IntProblem(SavedRange range, int v) {
    switch (range) {
        case SavedRange::Flag:
            return nullptr;
        case SavedRange::Count:
            return v >= 0 ? nullptr : "expected a count of at least 0";
        case SavedRange::Language:
            return v >= 0 && v <= static_cast<int>(PlatformLanguage::Unknown) ? nullptr : "expected a language number";
        case SavedRange::ReviewAnswer:
            return v >= 0 && v < kReviewStatuses ? nullptr : "expected a review answer from 0 to 3";
        case SavedRange::Volume:
            return v >= 0 && v <= kVolumeSteps ? nullptr : "expected a volume from 0 to 10 steps";
        case SavedRange::Switch:
            return v == 0 || v == 1 ? nullptr : "expected a switch, 0 or 1";
        case SavedRange::AudioOffset:
            return v >= -kMaxAudioOffsetMs && v <= kMaxAudioOffsetMs ? nullptr
                                                                     : "expected an offset from -500 to 500 ms";
        case SavedRange::KeyCode:
            return KeyBindings::Bindable(v) ? nullptr : "expected a key code from 0 to 511, not Escape's 41";
        // An int key given one of these rules is refused whatever its value.
        case SavedRange::Time:
        case SavedRange::Unread:
            break;
    }
    return "expected no int";
}

}  // namespace

// Compares whole names, so "BestTime2" finds nothing; callers pass the base.
std::optional<SavedRange> SavedRangeOf(std::string_view baseName) {
    for (const auto& [name, range] : kRanges)
        if (name == baseName) return range;
    return std::nullopt;
}

const char* SavedValueProblem(std::string_view key, const PreferenceValue& value) {
    for (const SavedKey& saved : kSavedKeys) {
        if (!Matches(saved, key)) continue;
        const std::optional<SavedRange> range = SavedRangeOf(saved.name);
        if (!range) return "no range rule for this key in game/progress/SavedValueRules.cpp";
        switch (saved.type) {
            // Any value passes here, yet the key still needs its row in kRanges, as the lookup
            // comes first.
            case SavedType::Nothing:
                return nullptr;
            case SavedType::Float: {
                // Nothing is converted: an int 12 under "BestTime0" is refused. The finite check
                // below is what stops infinity, which is also at least 0.
                const float* f = std::get_if<float>(&value);
                if (f == nullptr) return "expected a float";
                // Times are the only floats saved.
                return std::isfinite(*f) && *f >= 0.0f ? nullptr : "expected a time of at least 0 seconds";
            }
            case SavedType::Int: {
                const int* i = std::get_if<int>(&value);
                return i == nullptr ? "expected an int" : IntProblem(*range, *i);
            }
        }
    }
    // Reached only when no catalogue entry matched, since each type above returns.
    return nullptr;
}

}  // namespace zorblent
