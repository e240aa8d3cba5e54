// A batch of the game's analytics events as POST /v1/events carries it, checked against the
// game's own catalogue (platform/AnalyticsCatalogue.h): every name one the game sends, every
// parameter of that event present once with its type, nothing else. The batch names an anonymous
// install id (random, made on the device) and the game's language, and nothing about the player.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "server/Limits.h"
#include "server/api/RequestDecoding.h"
#include "server/storage/EventRows.h"

namespace zorblent::server {

struct EventBatch {
    std::string install;   // 32 lower-case hexadecimal digits
    std::string language;  // the game's name of its language ("French"), or empty
    std::vector<StoredEvent> events;
};

Decoded<EventBatch> DecodeEventBatch(std::string_view body);

}  // namespace zorblent::server
