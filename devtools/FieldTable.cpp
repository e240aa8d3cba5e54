/*
 * Turns the game's fields into JSON, looked up by name. One constant table, expanded from the
 * macro list of fields, pairs a name with a reader function. Plain fields go through the ToJson
 * overload their type picks, and the special ones through a hand-written ReadSpecial function. A
 * query is first parsed into a selector, which checks the name and the index syntax. ReadField
 * then looks the name up again, converts the whole field and cuts out the wanted entries, since
 * only there is the array's length known. The full dump and the list of names walk the same table,
 * so their order agrees.
 */
#include "devtools/FieldTable.h"

#include <array>
#include <vector>

#include "engine/base/NumberText.h"
#include "game/drawing/ColorCatalogue.h"

namespace zorblent {

// JSON numbers are held as doubles, and widening a float directly would print its rounding error:
// 0.1f would come out as 0.10000000149011612.
Json FloatJson(float value) {
    return FloatAsShortDouble(value);
}
Json ColorJson(Color c) {
    return Json::array({FloatJson(c.r), FloatJson(c.g), FloatJson(c.b), FloatJson(c.a)});
}
Json Vec3Json(Vec3 v) {
    return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
}

namespace {

// These name tables are indexed by the enumerator's numeric value, so their order must follow the
// enumeration's.
constexpr std::array<std::string_view, 4> kSignedInStatusNames = {"Unknown", "AttemptingSignIn", "SignedIn",
                                                                  "SignedOut"};
constexpr std::array<std::string_view, 8> kColorModeNames = {"Duo",        "DuoCycle", "DuoFadeUp", "DuoFadeDown",
                                                             "DuoFadeAlt", "HueShift", "Quad",      "QuadPsychedelic"};
constexpr std::array<std::string_view, 4> kReviewStatusNames = {"Undecided", "UndecidedLater", "AlreadyReviewed",
                                                                "DoesntWantToReview"};

// An enumeration by its name, or by its number when it has none (a value the table lacks).
template <std::size_t N, typename E>
Json EnumJson(const std::array<std::string_view, N>& names, E value) {
    // A negative value wraps to a huge index here, fails the bound check and is written as its
    // number.
    const auto index = static_cast<std::size_t>(value);
    if (index < N) return std::string(names[index]);
    return static_cast<int>(value);
}

// Without an overload of its own a bool would be promoted to int and come out as 0 or 1.
Json ToJson(bool v) {
    return v;
}
Json ToJson(int v) {
    return v;
}
Json ToJson(std::int64_t v) {
    return v;
}
Json ToJson(float v) {
    return FloatJson(v);
}
Json ToJson(std::string_view v) {
    return std::string(v);
}
Json ToJson(const std::string& v) {
    return v;
}
Json ToJson(Vec3 v) {
    return Vec3Json(v);
}
Json ToJson(Color c) {
    return ColorJson(c);
}
Json ToJson(GameState s) {
    return std::string(GameStateName(s));
}
Json ToJson(Difficulty d) {
    return std::string(DifficultyName(d));
}
Json ToJson(SignedInStatus s) {
    return EnumJson(kSignedInStatusNames, s);
}
Json ToJson(ReviewStatus s) {
    return EnumJson(kReviewStatusNames, s);
}
Json ToJson(ColorMode m) {
    return EnumJson(kColorModeNames, m);
}
Json ToJson(const ColorData& d) {
    return {{"c1", ColorJson(d.c1)},  {"c2", ColorJson(d.c2)}, {"c3", ColorJson(d.c3)},      {"c4", ColorJson(d.c4)},
            {"mode", ToJson(d.mode)}, {"cost", d.cost},        {"name", std::string(d.name)}};
}
Json ToJson(PlatformLanguage language) {
    const std::string_view name = PlatformLanguageName(language);
    if (name.empty()) return static_cast<int>(language);
    return std::string(name);
}
// A text buffer: its contents up to the terminating zero.
Json ToJson(const std::array<char, 64>& buffer) {
    // The size check comes first, so a full buffer with no zero yields all 64 characters and is
    // not read past its end. Being no template, this overload wins over the general array one,
    // which would write a list of character codes.
    std::size_t length = 0;
    while (length < buffer.size() && buffer[length] != '\0') ++length;
    return std::string(buffer.data(), length);
}
// Declared ahead of ArrayJson so that arrays nested in arrays resolve: argument-dependent lookup
// searches only std for a std::array of plain numbers and would not find these.
template <typename T, std::size_t N>
Json ToJson(const std::array<T, N>& values);
template <typename T>
Json ToJson(const std::vector<T>& values);

template <typename Range>
Json ArrayJson(const Range& values) {
    // Starting from an explicit array makes an empty container come out as [] and not null.
    Json array = Json::array();
    for (const auto& v : values) array.push_back(ToJson(v));
    return array;
}
template <typename T, std::size_t N>
Json ToJson(const std::array<T, N>& values) {
    return ArrayJson(values);
}
template <typename T>
Json ToJson(const std::vector<T>& values) {
    return ArrayJson(values);
}

// The readers of the fields listed as SPECIAL in game/GameFields.h.

// The sound source it is, by its scene name (the stage's music); null when none.
Json ReadSpecial_m_musicCurrent(const Game& g) {
    if (g.m_musicCurrent == nullptr) return nullptr;
// Expands to one pointer comparison per listed scene sound, returning the member's own name. A
// source that is not in the list ends as null too.
#define ZORBLENT_SOURCE_NAME(name) \
    if (g.name == g.m_musicCurrent) return #name;
    ZORBLENT_SCENE_SOUNDS(ZORBLENT_SOURCE_NAME)
#undef ZORBLENT_SOURCE_NAME
    return nullptr;
}

Json ReadSpecial_mainCameraComponent(const Game& g) {
    if (g.mainCameraComponent == nullptr) return nullptr;
    return {{"position", Vec3Json(g.mainCameraComponent->position)},
            {"background", ColorJson(g.mainCameraComponent->background)}};
}

Json ReadSpecial_meshFilter(const Game& g) {
    if (g.meshFilter == nullptr) return nullptr;
    const Mesh& mesh = g.meshFilter->mesh;
    return {{"rotation", Vec3Json(g.meshFilter->localEulerDegrees)},
            {"vertices", mesh.vertices.size()},
            {"triangles", mesh.triangles.size()},
            {"uploads", mesh.uploadCount}};
}

// Whether a table is in force (null while English is) and how many texts it holds.
Json ReadSpecial_m_textManager(const Game& g) {
    if (!g.m_textManager.HasTable()) return {{"table", nullptr}};
    return {{"table", g.m_textManager.Size()}};
}

// Each fitted text by its element's name, with the size the fit set and whether it fits its box.
Json ReadSpecial_m_textFits(const Game& g) {
    // An explicit object, so that no fits gives {} and not null. Should two fits share an element
    // name, the later one replaces the earlier.
    Json fits = Json::object();
    for (std::size_t i = 0; i < g.m_textFits.count; ++i) {
        const TextFit& f = g.m_textFits.items[i];
        fits[f.element->name] = {{"size", f.size}, {"fits", f.fits}};
    }
    return fits;
}

Json ReadSpecial_m_scheduler(const Game& g) {
    return {{"pending", g.m_scheduler.Pending()}};
}

// The chosen key of each action, by USB HID usage: left, right, confirm, back.
Json ReadSpecial_m_keyBindings(const Game& g) {
    return ToJson(g.m_keyBindings.Keys());
}

Json ReadSpecial_m_motionBehaviours(const Game& g) {
    return {{"behaviours", g.m_motionBehaviours.Count()}};
}

struct Field {
    std::string_view name;
    // A plain function pointer suffices because the table's lambdas capture nothing, which also
    // lets the table be constexpr.
    Json (*read)(const Game&);
};

// Every field of game/GameFields.h, in its order.
#define ZORBLENT_READ_VALUE(type, name, ...) Field{#name, [](const Game& g) { return ToJson(g.name); }},
// A field listed as special needs a reader named ReadSpecial_ plus the field's name, defined
// above; without it the table does not compile.
#define ZORBLENT_READ_SPECIAL(type, name, ...) Field{#name, &ReadSpecial_##name},
#define ZORBLENT_READ_TABLE(type, name) ZORBLENT_READ_VALUE(type, name)
constexpr Field kFields[] = {
    ZORBLENT_GAME_FIELDS(ZORBLENT_READ_VALUE, ZORBLENT_READ_VALUE, ZORBLENT_READ_SPECIAL, ZORBLENT_READ_TABLE)};
#undef ZORBLENT_READ_VALUE
#undef ZORBLENT_READ_SPECIAL
#undef ZORBLENT_READ_TABLE

// Names a field was once known by, which scripts written then still ask for.
struct FormerName {
    std::string_view former;
    std::string_view name;
};
constexpr FormerName kFormerNames[] = {
    {"m_lastPlayerPolgyonTime", "m_lastPlayerPolygonTime"},  // spelt so until it was corrected
};

// Swaps a former name for the present one before searching, so the field returned carries the
// present name. Null when nothing matches.
const Field* FindField(std::string_view name) {
    for (const FormerName& f : kFormerNames)
        if (f.former == name) name = f.name;
    for (const Field& f : kFields)
        if (f.name == name) return &f;
    return nullptr;
}

// Negative numbers are refused because a negative first index in a selector means the whole field.
bool ParseIndex(std::string_view text, int* index) {
    return ParseNumber(text, index) && *index >= 0;
}

// The "[i]" or "[i..j]" after a field name.
bool ParseRange(std::string_view range, FieldSelector* selector) {
    // The shortest valid form is three characters, such as "[0]"; an empty "[]" is refused.
    if (range.size() < 3 || range.front() != '[' || range.back() != ']') return false;
    range = range.substr(1, range.size() - 2);
    const std::size_t dots = range.find("..");
    if (dots == std::string_view::npos) {
        selector->single = true;
        if (!ParseIndex(range, &selector->first)) return false;
        selector->last = selector->first;
        return true;
    }
    // For "[0..31]" the inner text is "0..31", the dots are found at 1, and the ends become 0 and
    // 31. Equal ends are allowed: "[5..5]" gives an array of one, where "[5]" gives the bare
    // entry.
    return ParseIndex(range.substr(0, dots), &selector->first) && ParseIndex(range.substr(dots + 2), &selector->last) &&
           selector->first <= selector->last;
}

}  // namespace

bool ParseFieldSelector(std::string_view text, FieldSelector* selector, std::string* error) {
    *selector = FieldSelector{};
    selector->text = std::string(text);
    const std::size_t bracket = text.find('[');
    // Without a bracket the position is npos, and the substring is then the whole text.
    const std::string_view name = text.substr(0, bracket);
    const Field* field = FindField(name);
    if (field == nullptr) {
        *error = "unknown field '" + std::string(name) + "'";
        return false;
    }
    // The name is taken from the table, not from the caller's text, so the view stays valid after
    // that text is gone. The selector's text keeps the spelling asked for, even a former name.
    selector->name = field->name;
    if (bracket != std::string_view::npos && !ParseRange(text.substr(bracket), selector)) {
        *error = "bad index in '" + std::string(text) + "' (expected name[i] or name[i..j] with i <= j)";
        return false;
    }
    return true;
}

bool ReadField(const Game& game, const FieldSelector& selector, Json* value, std::string* error) {
    const Field* field = FindField(selector.name);
    if (field == nullptr) {
        *error = "unknown field '" + std::string(selector.name) + "'";
        return false;
    }
    Json whole = field->read(game);
    if (selector.first < 0) {
        *value = std::move(whole);
        return true;
    }
    // Checking the last index covers the first, which the parser keeps no greater. For 8192
    // entries, [8190..8192] is refused because 8192 is already one past the end. Fields read as
    // objects or single values cannot be indexed.
    if (!whole.is_array() || static_cast<std::size_t>(selector.last) >= whole.size()) {
        *error = "'" + selector.text + "' is beyond the field (" +
                 (whole.is_array() ? std::to_string(whole.size()) + " entries" : std::string("not an array")) + ")";
        return false;
    }
    if (selector.single) {
        *value = std::move(whole[static_cast<std::size_t>(selector.first)]);
        return true;
    }
    *value = Json::array();
    for (int i = selector.first; i <= selector.last; ++i) {
        // Moving out is fine, as the converted copy is local and the loop visits an index once.
        value->push_back(std::move(whole[static_cast<std::size_t>(i)]));
    }
    return true;
}

Json ReadAllFields(const Game& game) {
    Json all = Json::object();
    // The ordered JSON type keeps insertion order, so the output follows the table. Former names
    // do not appear.
    for (const Field& f : kFields) all[std::string(f.name)] = f.read(game);
    return all;
}

std::span<const std::string_view> FieldNames() {
    // Built on the first call and kept for the program's life, since the returned span does not
    // own what it points to.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const Field& f : kFields) list.push_back(f.name);
        return list;
    }();
    return names;
}

}  // namespace zorblent
