// What the score store keeps of the game's analytics events and what it answers about them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zorblent::server {

struct StoredEvent {
    std::string name;
    std::string stage;   // the "difficulty" parameter, empty for events without one
    std::string params;  // the parameters as compact JSON, in the catalogue's order
};

struct EventDay {
    std::int64_t day = 0;  // days since 1970-01-01, UTC
    std::int64_t installs = 0;
    std::int64_t rounds = 0;  // "stageStart" events
};

struct EventCount {
    std::string name;
    std::string stage;
    std::int64_t events = 0;
    std::int64_t installs = 0;
};

struct EventSummary {
    std::vector<EventDay> days;
    std::vector<EventCount> counts;                               // by name, then stage
    std::vector<std::pair<std::string, std::int64_t>> languages;  // installs, most first
};

}  // namespace zorblent::server
