// The score reports still owed to the server, kept in the player's data folder so that none is
// lost to a network away or a game closed before it came back. Each report keeps the submission
// id it was first sent with and the round's replay, so a resend, even after a restart, is the same
// report and the server counts it once.
//
// The queue is bounded: it keeps each stage's best report and the last few rounds' (a replay
// of an hour is a few hundred kilobytes, and the file is written whole); a report past that is
// dropped, and said so.
//
// The file (a byte store's "score-queue.json"), written whole and atomically at every change:
//   {"format": 1, "reports": [{"submission_id": "9f0c...", "stage": 2, "score": 1234,
//                              "replay": "<base64>", "sequence": 7}]}
// ("sequence" orders the reports as they were made; a file without it is taken in its order).
// A damaged file never stops the game: its good reports are kept, every problem is named, and
// its bytes are kept aside under "score-queue.json.damaged" as it is read (or, when that write
// fails, before the first write replaces the file).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/ByteStore.h"

namespace zorblent {

struct QueuedReport {
    std::string submissionId;
    int stage = 0;
    std::int64_t score = 0;
    std::string replay;          // the replay file's bytes; empty when the round left none
    std::uint64_t sequence = 0;  // the order reports were made in; 0 before the queue takes it
};

// The report's replay as the server and the file take it: base64.
std::string ReplayText(const QueuedReport& report);
std::string SerializeReports(const std::vector<QueuedReport>& reports);
// Reads every good report; returns the problems, each naming the file.
std::vector<std::string> ParseReports(std::string_view text, std::string_view fileName, std::vector<QueuedReport>* out);

class ReportQueue {
public:
    static constexpr std::string_view kName = "score-queue.json";
    static constexpr std::string_view kDamagedName = "score-queue.json.damaged";
    // Besides each stage's best, the reports of this many of the latest rounds are kept.
    static constexpr std::size_t kLastRoundsKept = 8;

    explicit ReportQueue(ByteStore& store) : m_store(store) {}
    // Reads the kept reports; a missing file is an empty queue. Returns the problems found.
    std::vector<std::string> Load();
    // Takes a new report (its sequence given here) at the back; returns those dropped to keep the
    // bound (never the new one, the latest of all).
    std::vector<QueuedReport> Add(QueuedReport report);
    // Writes the queue as it stands; false with `error` naming the problem (the reports stay in
    // memory and the next change tries again).
    bool Save(std::string* error);

    std::vector<QueuedReport>& Reports() { return m_reports; }
    const std::vector<QueuedReport>& Reports() const { return m_reports; }

private:
    std::vector<QueuedReport> KeepBound();

    ByteStore& m_store;
    std::uint64_t m_nextSequence = 1;
    std::vector<QueuedReport> m_reports;
    std::string m_damagedBytes;  // still to be kept aside
    bool m_keepDamaged = false;
};

}  // namespace zorblent
