#include "engine/services/online/ReportQueue.h"

#include <nlohmann/json.hpp>

#include "engine/base/Base64.h"

namespace zorblent {

namespace {

using Json = nlohmann::json;

constexpr int kFormat = 1;

bool ValidSubmissionId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

// One report of the file, or the reason it cannot be one.
std::string ReadReport(const Json& entry, QueuedReport* out) {
    if (!entry.is_object()) return "expected an object";
    const auto id = entry.find("submission_id");
    if (id == entry.end() || !id->is_string() || !ValidSubmissionId(id->get<std::string>()))
        return "expected \"submission_id\" of 1 to 64 letters, digits, - and _";
    const auto stage = entry.find("stage");
    if (stage == entry.end() || !stage->is_number_integer() || stage->get<std::int64_t>() < 0 ||
        stage->get<std::int64_t>() > 4)
        return "expected \"stage\" from 0 to 4";
    const auto score = entry.find("score");
    if (score == entry.end() || !score->is_number_integer() || score->get<std::int64_t>() < 1)
        return "expected \"score\", a whole number above 0";
    const auto replay = entry.find("replay");
    if (replay == entry.end() || !replay->is_string()) return "expected \"replay\", base64 text";
    const auto bytes = DecodeBase64(replay->get<std::string>());
    if (!bytes) return "\"replay\" is not base64";
    *out = {id->get<std::string>(), static_cast<int>(stage->get<std::int64_t>()), score->get<std::int64_t>(),
            std::string(bytes->begin(), bytes->end())};
    return {};
}

}  // namespace

std::string ReplayText(const QueuedReport& report) {
    return EncodeBase64(std::span(reinterpret_cast<const std::uint8_t*>(report.replay.data()), report.replay.size()));
}

std::string SerializeReports(const std::vector<QueuedReport>& reports) {
    Json list = Json::array();
    for (const QueuedReport& r : reports)
        list.push_back(
            {{"submission_id", r.submissionId}, {"stage", r.stage}, {"score", r.score}, {"replay", ReplayText(r)}});
    return Json{{"format", kFormat}, {"reports", std::move(list)}}.dump() + "\n";
}

std::vector<std::string> ParseReports(std::string_view text, std::string_view fileName,
                                      std::vector<QueuedReport>* out) {
    std::vector<std::string> problems;
    const auto problem = [&](const std::string& what) { problems.push_back(std::string(fileName) + ": " + what); };
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        problem("not a JSON object");
        return problems;
    }
    if (j.value("format", Json()) != kFormat) problem("expected \"format\": 1");
    const auto reports = j.find("reports");
    if (reports == j.end() || !reports->is_array()) {
        problem("expected \"reports\", a list");
        return problems;
    }
    for (std::size_t i = 0; i < reports->size(); ++i) {
        QueuedReport report;
        const std::string why = ReadReport((*reports)[i], &report);
        if (why.empty()) {
            out->push_back(std::move(report));
        } else {
            problem("reports[" + std::to_string(i) + "]: " + why);
        }
    }
    return problems;
}

std::vector<std::string> ReportQueue::Load() {
    std::string text;
    if (!m_store.Read(kName, &text)) return {};
    std::vector<std::string> problems = ParseReports(text, kName, &m_reports);
    if (!problems.empty()) {
        // Kept aside at once; when that fails, again before the first write replaces the file.
        std::string error;
        m_keepDamaged = !m_store.Write(kDamagedName, text, &error);
        if (m_keepDamaged) m_damagedBytes = std::move(text);
    }
    return problems;
}

bool ReportQueue::Save(std::string* error) {
    if (m_keepDamaged) {
        if (!m_store.Write(kDamagedName, m_damagedBytes, error)) return false;
        m_keepDamaged = false;
        m_damagedBytes.clear();
    }
    return m_store.Write(kName, SerializeReports(m_reports), error);
}

}  // namespace zorblent
