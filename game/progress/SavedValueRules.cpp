#include "game/progress/SavedValueRules.h"

#include <charconv>
#include <cmath>

#include "game/progress/AudioCalibration.h"
#include "game/progress/PreferenceKeys.h"

namespace zorblent {

namespace {

constexpr int kReviewStatuses = 4;
constexpr int kVolumeSteps = 10;

// Whether `key` is `saved` itself or, for an indexed key, its base followed by an index in range
// (in decimal, without leading zeros).
bool Matches(const SavedKey& saved, std::string_view key) {
    if (!key.starts_with(saved.name)) return false;
    const std::string_view index = key.substr(saved.name.size());
    if (saved.index == SavedIndex::None) return index.empty();
    if (index.empty() || (index.size() > 1 && index.front() == '0')) return false;
    int n = -1;
    const auto r = std::from_chars(index.data(), index.data() + index.size(), n);
    return r.ec == std::errc() && r.ptr == index.data() + index.size() && n >= 0 && n < SavedIndexCount(saved.index);
}

// The range of an int key's values; flags (only zero versus non-zero matters) take any.
const char* IntProblem(std::string_view name, int v) {
    if (name == keys::kTipCounter || name == keys::kAttempts || name == keys::kCoins || name == keys::kCoinsTotal ||
        name == keys::kCoinsTotalGameplay || name == keys::kCoinsTotalReward)
        return v >= 0 ? nullptr : "expected a count of at least 0";
    if (name == keys::kLanguage)
        return v >= 0 && v <= static_cast<int>(PlatformLanguage::Unknown) ? nullptr : "expected a language number";
    if (name == keys::kMusicVolume || name == keys::kEffectsVolume)
        return v >= 0 && v <= kVolumeSteps ? nullptr : "expected a volume from 0 to 10 steps";
    if (name == keys::kFewerFlashes || name == keys::kAnalyticsOff || name == keys::kFullScreen ||
        name == keys::kFlashWarningSeen)
        return v == 0 || v == 1 ? nullptr : "expected a switch, 0 or 1";
    if (name == keys::kAudioOffset)
        return v >= -kMaxAudioOffsetMs && v <= kMaxAudioOffsetMs ? nullptr : "expected an offset from -500 to 500 ms";
    if (name == keys::kReviewStatus)
        return v >= 0 && v < kReviewStatuses ? nullptr : "expected a review answer from 0 to 3";
    return nullptr;
}

}  // namespace

const char* SavedValueProblem(std::string_view key, const PreferenceValue& value) {
    for (const SavedKey& saved : kSavedKeys) {
        if (!Matches(saved, key)) continue;
        switch (saved.type) {
            case SavedType::Nothing:
                return nullptr;
            case SavedType::Float: {
                const float* f = std::get_if<float>(&value);
                if (f == nullptr) return "expected a float";
                // Times are the only floats saved.
                return std::isfinite(*f) && *f >= 0.0f ? nullptr : "expected a time of at least 0 seconds";
            }
            case SavedType::Int: {
                const int* i = std::get_if<int>(&value);
                return i == nullptr ? "expected an int" : IntProblem(saved.name, *i);
            }
        }
    }
    return nullptr;
}

}  // namespace zorblent
