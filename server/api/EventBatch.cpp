/*
 * Turns the body of an analytics batch into an EventBatch, or into the first DecodeError met. The
 * checks run from the outside in: byte size, nesting, JSON syntax, the batch's own fields, then
 * EventFrom on each event in turn. EventFrom holds an event against its catalogue entry and writes
 * its parameters out again as compact JSON, so the text kept is built here rather than copied from
 * the body. One bad event refuses the whole batch.
 */
#include "server/api/EventBatch.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/AnalyticsCatalogue.h"
#include "server/api/JsonDepth.h"

namespace zorblent::server {
namespace {

using analytics::ParamType;
using nlohmann::json;

constexpr std::string_view kLanguages[] = {
    "English", "French",     "German",  "Indonesian", "Italian",           "Japanese",
    "Korean",  "Portuguese", "Russian", "Spanish",    "ChineseSimplified", "ChineseTraditional"};
constexpr std::string_view kStages[] = {"Easy", "Medium", "Hard", "Insane", "Ludicrous"};

// Also true for an empty text, so the caller must check the length itself.
bool IsLowerHex(std::string_view text) {
    return text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Taking the list as a reference to an array keeps its size N, so a name added to a list needs no
// count changed. The match is exact, case included: "french" is not "French".
template <std::size_t N>
bool OneOf(std::string_view value, const std::string_view (&list)[N]) {
    for (std::string_view item : list)
        if (item == value) return true;
    return false;
}

// Printable ASCII only: the game's texts here are stage and scheme names.
bool PlainText(const std::string& text) {
    // The limit counts bytes, which here equal characters, since the loop below lets only ASCII
    // through.
    if (text.empty() || text.size() > kMaxEventTextBytes) return false;
    for (const char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

// The words complete the sentence "... must be ..." in EventFrom's error, so they have to read as
// its ending.
std::string TypeName(ParamType type) {
    switch (type) {
        case ParamType::Text:
            return "text";
        case ParamType::Int:
            return "a whole number";
        case ParamType::Float:
            return "a number";
        case ParamType::Bool:
            return "true or false";
    }
    return "?";
}

bool HasType(const json& value, ParamType type) {
    switch (type) {
        case ParamType::Text:
            return value.is_string() && PlainText(value.get<std::string>());
        case ParamType::Int:
            // Unsigned values are tested first and as unsigned: 18446744073709551615 read as a
            // signed 64-bit number would turn into -1 and pass the range check below.
            if (value.is_number_unsigned())
                return value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
            // A number written with a fraction or exponent is refused even when it is whole: 3
            // passes, 3.0 does not.
            if (!value.is_number_integer()) return false;
            return value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                   value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        case ParamType::Float:
            // Whole numbers pass here too, so 5 is a valid Float. The bound is exclusive: 1e9
            // itself is refused.
            return value.is_number() && std::isfinite(value.get<double>()) && std::fabs(value.get<double>()) < 1e9;
        case ParamType::Bool:
            return value.is_boolean();
    }
    return false;
}

// The index counts from zero and opens each error, so a refusal of the third event starts with
// "event 2: ".
Decoded<StoredEvent> EventFrom(const json& item, std::size_t index) {
    const std::string at = "event " + std::to_string(index) + ": ";
    if (!item.is_object()) return DecodeError{at + "must be an object"};
    for (const auto& [key, value] : item.items())
        if (key != "name" && key != "params")
            return DecodeError{at + "\"" + key.substr(0, 32) + "\" is not a field of an event"};
    const auto name = item.find("name");
    if (name == item.end() || !name->is_string()) return DecodeError{at + "\"name\" is missing or not a string"};
    const std::string eventName = name->get<std::string>();
    const analytics::EventEntry* entry = analytics::FindEvent(eventName);
    if (entry == nullptr) return DecodeError{at + "\"" + eventName.substr(0, 40) + "\" is not an event of the game"};
    // A missing "params" counts as an empty object. It needs a named variable because `params`
    // below is a reference and must not outlive what it refers to.
    const json empty = json::object();
    const auto found = item.find("params");
    const json& params = found == item.end() ? empty : *found;
    if (!params.is_object()) return DecodeError{at + "\"params\" must be an object"};
    // This loop refuses parameters the event does not have, and the next one refuses missing ones.
    // Together they make the names match the catalogue's exactly.
    for (const auto& [key, value] : params.items()) {
        if (analytics::FindParam(*entry, key) == nullptr)
            return DecodeError{at + eventName + " has no parameter \"" + key.substr(0, 32) + "\""};
    }
    StoredEvent event{eventName, "", "{}"};
    std::string compact = "{";
    // Walking the catalogue rather than the body fixes the order of the stored parameters,
    // whatever order the client sent them in.
    for (int i = 0; i < entry->count; ++i) {
        const analytics::ParamEntry& param = entry->params[static_cast<std::size_t>(i)];
        const std::string key(param.name);
        const auto value = params.find(key);
        if (value == params.end()) return DecodeError{at + eventName + " lacks \"" + key + "\""};
        if (!HasType(*value, param.type))
            return DecodeError{at + "\"" + key + "\" of " + eventName + " must be " + TypeName(param.type)};
        // The stage is copied out of the parameters and also stays among them. Reading it as a
        // string relies on the HasType check above, so the catalogue must declare "difficulty" as
        // Text. Events without it keep an empty stage.
        if (key == "difficulty") {
            event.stage = value->get<std::string>();
            if (!OneOf(event.stage, kStages)) return DecodeError{at + "\"difficulty\" names no stage"};
        }
        // Dumping the key as JSON adds its quotes and escapes. Two parameters a and b with values
        // 1 and true give {"a":1,"b":true} once the closing brace is added.
        compact += (i == 0 ? "" : ",") + json(key).dump() + ":" + value->dump();
    }
    event.params = compact + "}";
    return event;
}

}  // namespace

Decoded<EventBatch> DecodeEventBatch(std::string_view body) {
    if (body.size() > kMaxEventsBodyBytes)
        return DecodeError{"the body is larger than " + std::to_string(kMaxEventsBodyBytes) + " bytes"};
    // The batch, its list, an event, its parameters.
    if (!JsonDepthWithin(body, 4)) return DecodeError{"the body nests deeper than a batch of events"};
    // With exceptions switched off, bad syntax gives a discarded value instead of a throw. An
    // empty body is bad syntax too, so it is refused on the next line.
    const json object = json::parse(body, nullptr, false);
    if (object.is_discarded() || !object.is_object()) return DecodeError{"the body is not a JSON object"};
    for (const auto& [key, value] : object.items())
        if (key != "install" && key != "language" && key != "events")
            return DecodeError{"\"" + key.substr(0, 32) + "\" is not a field of a batch"};
    EventBatch batch;
    const auto install = object.find("install");
    if (install == object.end() || !install->is_string()) return DecodeError{"\"install\" is missing or not a string"};
    batch.install = install->get<std::string>();
    if (batch.install.size() != 32 || !IsLowerHex(batch.install))
        return DecodeError{"\"install\" must be 32 lower-case hexadecimal digits"};
    // The language is optional and stays empty when absent, but one that is sent must be on the
    // list.
    if (const auto language = object.find("language"); language != object.end()) {
        if (!language->is_string() || !OneOf(language->get<std::string>(), kLanguages))
            return DecodeError{"\"language\" names no language of the game"};
        batch.language = language->get<std::string>();
    }
    const auto events = object.find("events");
    if (events == object.end() || !events->is_array()) return DecodeError{"\"events\" is missing or not a list"};
    if (events->empty()) return DecodeError{"\"events\" is empty"};
    if (events->size() > kMaxBatchEvents)
        return DecodeError{"\"events\" holds more than " + std::to_string(kMaxBatchEvents) + " events"};
    // The first event that fails ends the decoding, and the events already gathered are dropped
    // with the batch.
    for (std::size_t i = 0; i < events->size(); ++i) {
        auto event = EventFrom((*events)[i], i);
        if (auto* error = std::get_if<DecodeError>(&event)) return *error;
        batch.events.push_back(std::move(std::get<StoredEvent>(event)));
    }
    return batch;
}

}  // namespace zorblent::server
