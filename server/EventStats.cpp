/*
 * Turns counts of received analytics events into a plain text report, and runs the command that
 * prints it. RunStatsCommand reads the arguments, works out the first day wanted, fetches the
 * summary from the score store and passes it to FormatEventStats, which does no storage work
 * itself. Days are whole numbers counted from 1970-01-01 in UTC throughout, and become dates only
 * when printed. The command returns 0 on success, 1 when the work throws and 2 for bad arguments.
 */
#include "server/EventStats.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <string_view>

#include "server/storage/Database.h"
#include "server/storage/ScoreStore.h"

namespace zorblent::server {
namespace {

// Both the row order and the lookup keys of the per-stage table, so each must equal the stage text
// stored with the events. Events under another stage text get no row there but still count in the
// totals by name.
constexpr std::string_view kStages[] = {"Easy", "Medium", "Hard", "Insane", "Ludicrous"};

// For example, day 0 gives 1970-01-01 and day 19723 gives 2024-01-01.
std::string Date(std::int64_t day) {
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

// The first cell is padded to 12 characters and each number right-aligned in 9, the widths the
// table headings are spaced for; change them together. The precision in the format is needed
// because a string_view need not end in a null.
std::string TableLine(std::string_view first, std::initializer_list<std::int64_t> numbers) {
    char cell[32];
    std::snprintf(cell, sizeof cell, "%-12.*s", static_cast<int>(first.size()), first.data());
    std::string line = cell;
    for (std::int64_t n : numbers) {
        std::snprintf(cell, sizeof cell, "%9lld", static_cast<long long>(n));
        line += cell;
    }
    return line + "\n";
}

struct Tally {
    std::int64_t events = 0;
    std::int64_t installs = 0;  // summed over stages: an install on two stages counts twice
};

}  // namespace

// Counts are gathered twice, by name and by name with stage. If stageStart has 5 events from 2
// installs on Easy and 3 from 1 on Hard, its total is 8 events and 3 installs.
std::string FormatEventStats(const EventSummary& summary, std::int64_t sinceDay) {
    std::map<std::string, Tally> byName;
    std::map<std::pair<std::string, std::string>, Tally> byNameStage;
    for (const EventCount& count : summary.counts) {
        Tally& all = byName[count.name];
        all.events += count.events;
        all.installs += count.installs;
        // Assigned rather than added, so this relies on one count per name and stage; the totals
        // above would add up repeated ones.
        byNameStage[{count.name, count.stage}] = {count.events, count.installs};
    }
    // A name nobody sent reads as 0, and the check first keeps the lookup from adding an empty
    // entry to the map.
    auto events = [&](const std::string& name) { return byName.count(name) ? byName[name].events : 0; };
    auto players = [&](const std::string& name) { return byName.count(name) ? byName[name].installs : 0; };
    auto at = [&](const std::string& name, std::string_view stage) {
        const auto it = byNameStage.find({name, std::string(stage)});
        // A stage without events yields a zero tally, so its row is still printed, with zeros.
        return it == byNameStage.end() ? Tally{} : it->second;
    };

    std::string out = "Analytics events received since " + Date(sinceDay) + " (UTC); players are installs.\n\n";
    out +=
        "Per day     "
        "  players   rounds\n";
    for (const EventDay& day : summary.days) out += TableLine(Date(day.day), {day.installs, day.rounds});
    if (summary.days.empty()) out += "(no events)\n";

    out +=
        "\nPer stage   "
        "  players   rounds  unlocks\n";
    for (std::string_view stage : kStages) {
        const Tally starts = at("stageStart", stage);
        // Players and unlocks are installs, while rounds are events: one install starting a stage
        // five times shows as 1 player and 5 rounds.
        out += TableLine(stage, {starts.installs, starts.events, at("unlockedNextStage", stage).installs});
    }

    const std::int64_t began = players("tutorialStart"), finished = players("tutorialEnd");
    out += "\nTutorial: " + std::to_string(began) + " players began it, " + std::to_string(finished) + " finished it";
    // Whole-number division cuts the fraction, so 2 of 3 shows as 66%. With no one having begun,
    // the percentage is left out, which also avoids dividing by zero.
    if (began > 0) out += " (" + std::to_string(finished * 100 / began) + "%)";
    out += "\nSlow-motion presses: " + std::to_string(events("playingSlowMotion"));
    out += "\nShop: opened " + std::to_string(events("stageSelectColors")) + ", schemes bought " +
           std::to_string(events("colorBought")) + ", switched on or off " + std::to_string(events("colorToggled"));
    out += "\nReview prompt: yes " + std::to_string(events("reviewYes")) + ", later " +
           std::to_string(events("reviewLater")) + ", no " + std::to_string(events("reviewNo"));
    out += "\nLanguages:";
    if (summary.languages.empty()) out += " (none said)";
    for (const auto& [language, installs] : summary.languages)
        out += " " + language + " " + std::to_string(installs) + ",";
    // Each language adds a comma after itself, so the last one is removed; the "(none said)" text
    // ends in a bracket and stays whole.
    if (out.back() == ',') out.pop_back();
    return out + "\n";
}

int RunStatsCommand(int argc, const char* const* argv) {
    constexpr std::string_view kUsage =
        "usage: zorblent-server stats --db PATH-OR-URL [--since DAYS]\n"
        "  --db     the score database (an SQLite file, or a postgresql:// URL)\n"
        "  --since  the days to look back, today included (default 30)\n";
    std::string database;
    std::int64_t days = 30;
    // Starts at 2, past the program's name and the command word. When a flag is repeated, the
    // later value holds.
    for (int i = 2; i < argc; ++i) {
        const std::string_view flag = argv[i];
        // A flag that comes last with no value after it fails this test and ends in the
        // unknown-argument message below.
        if ((flag == "--db" || flag == "--since") && i + 1 < argc) {
            const std::string_view value = argv[++i];
            if (flag == "--db") {
                database = value;
                continue;
            }
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), days);
            // The whole value must be a number: "30d" stops at the d and is refused, as are an
            // empty value and one too large for the type.
            if (error != std::errc() || end != value.data() + value.size() || days < 1 || days > 36500) {
                std::cerr << "zorblent-server stats: --since takes a number of days from 1 to 36500\n" << kUsage;
                return 2;
            }
            continue;
        }
        std::cerr << "zorblent-server stats: unknown argument " << flag << "\n" << kUsage;
        return 2;
    }
    if (database.empty()) {
        std::cerr << "zorblent-server stats: --db is required\n" << kUsage;
        return 2;
    }
    // Opening the database and reading from it both sit inside the try, so a failure in either
    // becomes a message and a return of 1.
    try {
        ScoreStore store(OpenDatabase(database), 1);
        const std::int64_t today =
            std::chrono::duration_cast<std::chrono::days>(std::chrono::system_clock::now().time_since_epoch()).count();
        // Today is one of the days asked for, hence the added 1: 30 days reach back to today minus
        // 29, and 1 day means today alone.
        const std::int64_t since = today - days + 1;
        std::cout << FormatEventStats(store.Events(since), since);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "zorblent-server stats: " << error.what() << "\n";
        return 1;
    }
}

}  // namespace zorblent::server
