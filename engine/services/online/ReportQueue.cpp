/*
 * Holds the waiting reports in memory and turns them to and from the JSON text in the byte store.
 * Load parses the stored text, numbers the reports that have no sequence, trims the list and sets
 * a text with problems aside; Add numbers and trims too, and Save writes the whole list back.
 * Trimming tells reports apart by their sequence, so each must have one before KeepBound runs.
 * Load and Add leave the queue file as it is until Save is called.
 */
#include "engine/services/online/ReportQueue.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/base/Base64.h"
#include "platform/BuildSettings.h"
#include "platform/Score.h"

namespace zorblent {

namespace {

using Json = nlohmann::json;

constexpr int kFormat = 1;
constexpr std::uint64_t kMostSequence = std::uint64_t{1} << 53;

// The length is counted in bytes, so 64 pass and 65 do not, and the explicit ranges keep the test
// independent of the locale.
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
    // The type is tested before the value is taken, since get throws on a wrong one. A stage
    // written as 2.0 parses as a float and is refused.
    if (stage == entry.end() || !stage->is_number_integer() || stage->get<std::int64_t>() < 0 ||
        stage->get<std::int64_t>() > 4)
        return "expected \"stage\" from 0 to 4";
    const auto score = entry.find("score");
    // An unsigned number past the signed range turns negative in the conversion, so the lower
    // bound refuses it as well.
    if (score == entry.end() || !score->is_number_integer() || score->get<std::int64_t>() < 1 ||
        score->get<std::int64_t>() > kLongestReportedScore)
        return "expected \"score\", a whole number from 1 to " + std::to_string(kLongestReportedScore);
    const auto replay = entry.find("replay");
    if (replay == entry.end() || !replay->is_string()) return "expected \"replay\", base64 text";
    const auto bytes = DecodeBase64(replay->get<std::string>());
    if (!bytes) return "\"replay\" is not base64";
    // The sequence is optional: a report without one gets 0, the mark by which Load knows that it
    // still has to be numbered.
    const auto sequence = entry.find("sequence");
    // Bounded far below the counter's end, so that the next one never wraps round to the oldest.
    if (sequence != entry.end() && (!sequence->is_number_unsigned() || sequence->get<std::uint64_t>() > kMostSequence))
        return "expected \"sequence\", a whole number up to 2^53";
    *out = {id->get<std::string>(), static_cast<int>(stage->get<std::int64_t>()), score->get<std::int64_t>(),
            std::string(bytes->begin(), bytes->end()),
            sequence != entry.end() ? sequence->get<std::uint64_t>() : std::uint64_t{0}};
    return {};
}

}  // namespace

std::string ReplayText(const QueuedReport& report) {
    return EncodeBase64(std::span(reinterpret_cast<const std::uint8_t*>(report.replay.data()), report.replay.size()));
}

// The replay goes in as base64 because dump throws on a string that is not UTF-8, which raw replay
// bytes need not be.
std::string SerializeReports(const std::vector<QueuedReport>& reports) {
    Json list = Json::array();
    for (const QueuedReport& r : reports)
        list.push_back({{"submission_id", r.submissionId},
                        {"stage", r.stage},
                        {"score", r.score},
                        {"replay", ReplayText(r)},
                        {"sequence", r.sequence}});
    return Json{{"format", kFormat}, {"reports", std::move(list)}}.dump() + "\n";
}

// Appends to out, keeping what it already holds. A bad entry costs only itself: it is named by its
// index and the entries after it are still read.
std::vector<std::string> ParseReports(std::string_view text, std::string_view fileName,
                                      std::vector<QueuedReport>* out) {
    std::vector<std::string> problems;
    const auto problem = [&](const std::string& what) { problems.push_back(std::string(fileName) + ": " + what); };
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        problem("not a JSON object");
        return problems;
    }
    // A wrong format is noted but does not stop the reading. An absent one is compared as null, so
    // it is noted too.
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
    // Reports of a file without sequences come after those with, in the file's order.
    for (const QueuedReport& r : m_reports) m_nextSequence = std::max(m_nextSequence, r.sequence + 1);
    // Runs only once the highest sequence is known, or a number given here could match one further
    // down the file. Sequences 7, 0, 3 make the next one 8, so the middle report becomes 8 and the
    // next new one 9.
    for (QueuedReport& r : m_reports)
        if (r.sequence == 0) r.sequence = m_nextSequence++;
    // Must follow the numbering: reports still at 0 would look like one and the same to KeepBound.
    for (const QueuedReport& dropped : KeepBound())
        problems.push_back(std::string(kName) + ": more reports than the queue keeps; the report of stage " +
                           std::to_string(dropped.stage) + ", score " + std::to_string(dropped.score) + ", is dropped");
    // A report dropped for the bound counts as a problem too, so the text set aside still holds
    // it.
    if (!problems.empty()) {
        // Kept aside at once; when that fails, again before the first write replaces the file.
        std::string error;
        m_keepDamaged = !m_store.Write(kDamagedName, text, &error);
        if (m_keepDamaged) m_damagedBytes = std::move(text);
    }
    return problems;
}

std::vector<QueuedReport> ReportQueue::Add(QueuedReport report) {
    report.sequence = m_nextSequence++;
    m_reports.push_back(std::move(report));
    return KeepBound();
}

// Keeps the union of each stage's best and the latest rounds. With twelve reports of one stage,
// sequences 1 to 12 and the best at 2, it keeps 2 and 5 to 12 and returns 1, 3 and 4.
std::vector<QueuedReport> ReportQueue::KeepBound() {
    std::set<std::uint64_t> kept;
    std::vector<std::uint64_t> sequences;
    for (int stage = 0; stage < BuildSettings::kStages; ++stage) {
        const QueuedReport* best = nullptr;
        // On equal scores the report nearer the front stays the best, as only a higher score
        // replaces it.
        for (const QueuedReport& r : m_reports)
            if (r.stage == stage && (best == nullptr || r.score > best->score)) best = &r;
        if (best != nullptr) kept.insert(best->sequence);
    }
    for (const QueuedReport& r : m_reports) sequences.push_back(r.sequence);
    std::sort(sequences.rbegin(), sequences.rend());
    for (std::size_t i = 0; i < sequences.size() && i < kLastRoundsKept; ++i) kept.insert(sequences[i]);
    std::vector<QueuedReport> dropped;
    // A stable partition leaves both the kept and the dropped reports in queue order.
    const auto gone = std::stable_partition(m_reports.begin(), m_reports.end(),
                                            [&](const QueuedReport& r) { return kept.contains(r.sequence); });
    // The dropped reports are moved out before the erase, which destroys what is left in their
    // places.
    std::move(gone, m_reports.end(), std::back_inserter(dropped));
    m_reports.erase(gone, m_reports.end());
    return dropped;
}

bool ReportQueue::Save(std::string* error) {
    // While the damaged bytes are not yet aside, a failure here returns before the queue file is
    // touched, so the stored original survives. The flag is cleared only after a successful write,
    // so each later Save tries again first.
    if (m_keepDamaged) {
        if (!m_store.Write(kDamagedName, m_damagedBytes, error)) return false;
        m_keepDamaged = false;
        m_damagedBytes.clear();
    }
    return m_store.Write(kName, SerializeReports(m_reports), error);
}

}  // namespace zorblent
