// The game's state by field name, for the runner's queries and for comparing two runs. Every data
// field that Game declares from its lists is here under its own name, read through one accessor each, as JSON:
// numbers (floats in their shortest exact form), booleans, enumerations by their names, strings,
// arrays whole (the 8192-step track arrays too), vectors and colours as arrays of components.
// The fields are those of the lists in game/GameFields.h, in their order: a field added there is
// here too.
#pragma once

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

#include "game/Game.h"

namespace zorblent {

using Json = nlohmann::ordered_json;

// A field, or a part of an array field: "m_coins", "m_bestTime[2]", "m_track[0..31]" (entries 0
// to 31, both included).
struct FieldSelector {
    std::string text;  // as written; the key of the value in the output
    std::string_view name;
    int first = -1;  // -1: the whole field
    int last = -1;
    bool single = false;  // [i]: the entry itself rather than an array of one
};

// False with a message for an unknown field name or a malformed index.
bool ParseFieldSelector(std::string_view text, FieldSelector* selector, std::string* error);

// False with a message when the index is beyond the field or the field is not an array.
bool ReadField(const Game& game, const FieldSelector& selector, Json* value, std::string* error);

// Every field, by name, in declaration order.
Json ReadAllFields(const Game& game);

std::span<const std::string_view> FieldNames();

// Shared by the element queries: a float as JSON, a colour as [r, g, b, a], a vector as [x, y, z].
Json FloatJson(float value);
Json ColorJson(Color color);
Json Vec3Json(Vec3 v);

}  // namespace zorblent
