/*
 * Carries preferences between the map inherited from MemoryPreferences and a text file. Load reads
 * the file and hands its text to Parse, which sets the good values in the map and returns the
 * problems; Flush turns the map into text with Serialize and has it written. The two share
 * `m_keepDamagedFile`: Load sets it when there were problems, and Flush then copies the old file
 * aside before replacing it. Load therefore has to come before the first Flush, or a damaged file
 * would be replaced with no copy made.
 */
#include "engine/prefs/FilePreferences.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/base/NumberText.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DamagedCopies.h"

namespace zorblent {

namespace {

constexpr std::string_view kHeader = "# Zorblent saved progress, format 1";
// Some editors put one at the start of a text file they save.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Serialize and Parse share this test, so a key that is written can be read again. It shuts out
// spaces, '=' and line breaks, which would upset the splitting of a line.
bool ValidKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// '\r' goes from the end only: a file with Windows line ends leaves one before each '\n'.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// "data/a.txt" gives "data", "a.txt" gives ".", and "/a.txt" gives "/" rather than an empty name.
std::string Folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// The value of a line from its type word and its number; the problem when there is one.
const char* ReadValue(std::string_view type, std::string_view number, PreferenceValue* value) {
    const char* first = number.data();
    const char* last = number.data() + number.size();
    if (type == "int") {
        int v = 0;
        const auto r = std::from_chars(first, last, v);
        if (r.ec != std::errc() || r.ptr != last) return "expected a whole number that fits 32 bits";
        *value = v;
        return nullptr;
    }
    if (type == "float") {
        float v = 0.0f;
        if (number.empty() || number.front() == '+' || !ParseNumber(number, &v)) return "expected a number";
        // The game saves no infinities or NaNs, and a NaN's payload would not read back the same.
        if (!std::isfinite(v)) return "expected a finite number";
        *value = v;
        return nullptr;
    }
    return "expected the type 'int' or 'float'";
}

}  // namespace

std::string FilePreferences::Serialize(const MemoryPreferences& values) {
    // The header begins with '#', so Parse passes over it as a comment.
    std::string text(kHeader);
    text += '\n';
    // The map is sorted by key, so equal contents give the same text whatever order they were set
    // in.
    for (const auto& [key, value] : values.Values()) {
        if (!ValidKey(key)) continue;
        const int* i = std::get_if<int>(&value);
        text += i != nullptr ? "int " : "float ";
        text += key;
        text += " = ";
        if (i != nullptr) {
            // The cast picks the overload: a plain int converts equally well to float, double and
            // int64, and the call would be ambiguous.
            AppendNumber(text, static_cast<std::int64_t>(*i));
        } else {
            AppendNumber(text, std::get<float>(value));
        }
        text += '\n';
    }
    return text;
}

std::vector<std::string> FilePreferences::Parse(std::string_view text, std::string_view fileName,
                                                MemoryPreferences& into, PreferenceValueRule rule) {
    std::vector<std::string> problems;
    std::size_t unlisted = 0;
    // The line each key was first given on, and whether as an int.
    std::map<std::string, std::pair<int, bool>, std::less<>> seen;
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank and comment lines are skipped, so the number matches what a text
        // editor shows.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const auto problem = [&](std::string_view what) {
            // With 53 problems, 50 are listed and the closing line counts the other 3.
            if (problems.size() == kMaxReportedProblems) {
                ++unlisted;
                return;
            }
            problems.push_back(std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + std::string(what));
        };
        const std::size_t space = line.find(' ');
        const std::size_t equals = line.find('=');
        if (space == std::string_view::npos || equals == std::string_view::npos || equals < space) {
            problem("expected 'int Key = 1' or 'float Key = 1.5'");
            continue;
        }
        const std::string_view type = line.substr(0, space);
        // In "float BestTime0 = 61.25" the space is at 5 and the '=' at 16, so the key is cut from
        // the 10 characters at 6 and trimmed.
        const std::string_view key = Trim(line.substr(space + 1, equals - space - 1));
        const std::string_view number = Trim(line.substr(equals + 1));
        if (!ValidKey(key)) {
            problem("expected a key of letters, digits, '_', '.' or '-'");
            continue;
        }
        Value value;
        if (const char* why = ReadValue(type, number, &value); why != nullptr) {
            problem(why);
            continue;
        }
        const bool isInt = std::holds_alternative<int>(value);
        if (const auto it = seen.find(key); it != seen.end()) {
            const auto [firstLine, firstIsInt] = it->second;
            problem(std::string(key) + " was already given on line " + std::to_string(firstLine) +
                    (firstIsInt == isInt ? ""
                     : firstIsInt        ? " as an int"
                                         : " as a float") +
                    "; the first is kept");
            continue;
        }
        // Recorded before the rule is asked, so a later line for a refused key counts as a
        // duplicate and is not stored. A line whose number could not be read never gets here, and
        // a later good line for its key still counts.
        seen.emplace(std::string(key), std::pair{lineNumber, isInt});
        if (const char* why = rule != nullptr ? rule(key, value) : nullptr; why != nullptr) {
            problem(std::string(key) + ": " + why + "; the default is used");
            continue;
        }
        if (isInt) {
            into.SetInt(key, std::get<int>(value));
        } else {
            into.SetFloat(key, std::get<float>(value));
        }
    }
    if (unlisted > 0)
        problems.push_back(std::string(fileName) + ": and " + std::to_string(unlisted) + " more problems");
    return problems;
}

std::vector<std::string> FilePreferences::Load() {
    std::ifstream in(m_path, std::ios::binary);
    if (!in) return {};  // a first start
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::vector<std::string> problems = Parse(text, m_path, *this, m_rule);
    // Parse skips comment lines unread, so a zero byte in one would otherwise go unnoticed.
    if (text.find('\0') != std::string::npos) problems.push_back(m_path + ": holds binary data");
    m_keepDamagedFile = !problems.empty();
    return problems;
}

// The damaged file is copied, not moved, aside before the new one is renamed over it, so a failed
// write at any step leaves the player's file where it was.
bool FilePreferences::Flush() {
    ++m_flushCount;
    if (m_keepDamagedFile) {
        // If the copy fails, nothing is written and the flag stays set, so the next flush tries
        // the copy again.
        if (!KeepDamagedFileAside(m_path, &m_lastError)) return false;
        // Cleared before the write, so a flush repeated after a failed write makes no second copy.
        m_keepDamagedFile = false;
    }
    const std::string text = Serialize(*this);
    if (WriteFileAtomically(m_path, m_path + ".tmp", text, &m_lastError)) {
        m_lastError.clear();
        return true;
    }
    // The data folder may be gone (never made, or removed while the game ran): make it and try again.
    const std::string folder = Folder(m_path);
    std::error_code ec;
    // Only a folder created just now is worth a second try. If it was there already, the write
    // failed for another reason, and `m_lastError` is left as the first write gave it.
    if (std::filesystem::exists(folder, ec) || !std::filesystem::create_directories(folder, ec)) return false;
    if (!WriteFileAtomically(m_path, m_path + ".tmp", text, &m_lastError)) return false;
    m_lastError.clear();
    return true;
}

}  // namespace zorblent
