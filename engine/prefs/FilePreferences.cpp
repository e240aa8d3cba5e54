#include "engine/prefs/FilePreferences.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/replay/NumberText.h"
#include "engine/storage/AtomicFile.h"

namespace zorblent {

namespace {

constexpr std::string_view kHeader = "# Zorblent saved progress, format 1";

bool ValidKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string FilePreferences::Serialize(const MemoryPreferences& values) {
    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, value] : values.Values()) {
        if (!ValidKey(key)) continue;
        const int* i = std::get_if<int>(&value);
        text += i != nullptr ? "int " : "float ";
        text += key;
        text += " = ";
        if (i != nullptr) {
            AppendNumber(text, static_cast<std::int64_t>(*i));
        } else {
            AppendNumber(text, std::get<float>(value));
        }
        text += '\n';
    }
    return text;
}

std::vector<std::string> FilePreferences::Parse(std::string_view text, std::string_view fileName,
                                                MemoryPreferences& into) {
    std::vector<std::string> problems;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const auto problem = [&](const char* what) {
            problems.push_back(std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + what);
        };
        const std::size_t space = line.find(' ');
        const std::size_t equals = line.find('=');
        if (space == std::string_view::npos || equals == std::string_view::npos || equals < space) {
            problem("expected 'int Key = 1' or 'float Key = 1.5'");
            continue;
        }
        const std::string_view type = line.substr(0, space);
        const std::string_view key = Trim(line.substr(space + 1, equals - space - 1));
        const std::string_view value = Trim(line.substr(equals + 1));
        if (!ValidKey(key)) {
            problem("expected a key of letters, digits, '_', '.' or '-'");
            continue;
        }
        const char* first = value.data();
        const char* last = value.data() + value.size();
        if (type == "int") {
            int v = 0;
            const auto r = std::from_chars(first, last, v);
            if (r.ec != std::errc() || r.ptr != last) {
                problem("expected a whole number that fits 32 bits");
                continue;
            }
            into.SetInt(key, v);
        } else if (type == "float") {
            float v = 0.0f;
            if (value.empty() || value.front() == '+' || !ParseNumber(value, &v)) {
                problem("expected a number");
                continue;
            }
            into.SetFloat(key, v);
        } else {
            problem("expected the type 'int' or 'float'");
        }
    }
    return problems;
}

std::vector<std::string> FilePreferences::Load() {
    std::ifstream in(m_path, std::ios::binary);
    if (!in) return {};  // a first start
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    std::vector<std::string> problems = Parse(text, m_path, *this);
    if (!text.empty() && text.find('\0') != std::string::npos) problems.push_back(m_path + ": holds binary data");
    m_keepDamagedFile = !problems.empty();
    return problems;
}

bool FilePreferences::Flush() {
    ++m_flushCount;
    // Keep what could not be read before it is replaced: a player or a support mail can recover it.
    if (m_keepDamagedFile) {
        if (!KeepDamagedFileAside(m_path, &m_lastError)) return false;
        m_keepDamagedFile = false;
    }
    if (!WriteFileAtomically(m_path, m_path + ".tmp", Serialize(*this), &m_lastError)) return false;
    m_lastError.clear();
    return true;
}

}  // namespace zorblent
