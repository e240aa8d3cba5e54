// What the commands of zorblent-server-load share: their arguments, the benchmark's seeded players
// and scores, and how a run's latencies are summed up.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zorblent::server::load {

struct Args {
    std::string command;
    std::string target;
    std::map<std::string, std::string> flags;

    long Number(const std::string& name, long fallback) const;
    double Real(const std::string& name, double fallback) const;
    std::string Text(const std::string& name, const std::string& fallback) const;
};

// The session of seeded player `i` (1-based): a fixed id and secret, so that the load can sign its
// requests without signing in. Only ever in a benchmark's own database.
std::pair<std::string, std::string> SeedSession(long i);

// The round ticket seeded for player `i` (1-based), one each, for the report load: a fixed id
// (32 hexadecimal digits, as the server's, that begin with `i`) and seed, so that the bench makes
// each player's round from its ticket before the database exists. `SeededTicketPlayer` is the
// player of such an id, 0 for any other.
struct SeededTicket {
    std::string id;
    std::int32_t seed = 0;
};
SeededTicket SeedTicket(long i);
long SeededTicketPlayer(const std::string& id);

// The seeded score of player `id`, as the seed's SQL computes it: skewed towards short rounds, as
// a real board is (most between a few seconds and a couple of minutes, a thin tail to ten minutes;
// about 6,000 distinct values).
long SeededScore(long id);

// "NAME: N requests in S s from C connections: R/s, errors E, p50 .. p99 .. max .." with the
// latencies sorted in place.
void PrintRun(const std::string& name, std::vector<double>& latenciesMs, double seconds, long connections, long errors,
              const std::string& extra = "");

// A replay ready to report: its stage, the score its round reaches, its bytes and their base64,
// and the seeded player whose ticket it was played on.
struct ReportedReplay {
    int stage = 0;
    std::int64_t score = 0;
    long player = 0;
    SeededTicket ticket;
    std::vector<std::uint8_t> file;
    std::string base64;
};

// Every *.zrp of `folder` (in the order of their names), played once here to learn what it
// reaches; each must be played on a seeded ticket (SeedTicket), and of a player's rounds only the
// first is kept, as a ticket ranks one round.
std::vector<ReportedReplay> ReadReplays(const std::string& folder);

// The replay pool's own pace on the rounds of a folder.
int CheckPace(const Args& args);
// Redis sorted sets as the side-by-side reference for around-me.
int RedisSeed(const Args& args);
int RedisAround(const Args& args);

}  // namespace zorblent::server::load
