/*
 * Saves the bytes of an unreadable file under a numbered name and prunes the oldest copies. The
 * names in the folder are the only record of which numbers are taken, so numbering carries on
 * after a restart. The new copy is written before older ones are removed, so a failed write costs
 * none of them.
 */
#include "engine/storage/DamagedCopies.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/storage/AtomicFile.h"

namespace zorblent {

namespace {

constexpr std::string_view kSuffix = ".damaged-";

// The numbers of the copies of `path` kept so far, in increasing order.
std::vector<int> CopyNumbers(const std::string& path) {
    std::vector<int> numbers;
    const std::filesystem::path file(path);
    const std::string prefix = file.filename().string() + std::string(kSuffix);
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        int n = 0;
        const auto r = std::from_chars(first, last, n);
        // The whole rest of the name must be a positive number, so a leftover "x.damaged-3.tmp"
        // does not count as copy 3.
        if (r.ec == std::errc() && r.ptr == last && n > 0) numbers.push_back(n);
    }
    // Directory order is unspecified, and the caller takes the last number as the highest.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

}  // namespace

std::string DamagedCopyPath(const std::string& path, int n) {
    return path + std::string(kSuffix) + std::to_string(n);
}

bool KeepDamagedFileAside(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return true;  // nothing to keep
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::vector<int> numbers = CopyNumbers(path);
    const std::string copy = DamagedCopyPath(path, numbers.empty() ? 1 : numbers.back() + 1);
    if (!WriteFileAtomically(copy, copy + ".tmp", bytes.str(), error)) {
        *error = "cannot keep the damaged file aside: " + *error;
        return false;
    }
    // With copies 1 to 5 present the new one is 6 and `keep` is 4: i = 0 passes (0 + 4 < 5) and
    // removes copy 1, i = 1 ends the loop, and 2 to 6 remain.
    const std::size_t keep = kMaxDamagedCopies - 1;  // besides the new one
    for (std::size_t i = 0; i + keep < numbers.size(); ++i) std::remove(DamagedCopyPath(path, numbers[i]).c_str());
    return true;
}

}  // namespace zorblent
