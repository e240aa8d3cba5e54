// The progress file reader on any bytes: it never crashes, and whatever it keeps survives a write
// and a second read bit for bit, with nothing reported the second time.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/prefs/FilePreferences.h"
#include "game/progress/SavedValueRules.h"

namespace {

bool SameBits(const zorblent::PreferenceValue& a, const zorblent::PreferenceValue& b) {
    if (a.index() != b.index()) return false;
    if (const int* i = std::get_if<int>(&a)) return *i == std::get<int>(b);
    return std::bit_cast<std::uint32_t>(std::get<float>(a)) == std::bit_cast<std::uint32_t>(std::get<float>(b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using zorblent::FilePreferences;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zorblent::MemoryPreferences first;
    FilePreferences::Parse(text, "progress.txt", first, &zorblent::SavedValueProblem);
    const std::string written = FilePreferences::Serialize(first);
    zorblent::MemoryPreferences second;
    if (!FilePreferences::Parse(written, "progress.txt", second, &zorblent::SavedValueProblem).empty()) std::abort();
    if (first.Values().size() != second.Values().size()) std::abort();
    for (const auto& [key, value] : first.Values()) {
        const auto it = second.Values().find(key);
        if (it == second.Values().end() || !SameBits(value, it->second)) std::abort();
    }
    if (FilePreferences::Serialize(second) != written) std::abort();
    return 0;
}
