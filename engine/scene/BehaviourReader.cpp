/*
 * Checks a JSON list of behaviours against one table, kKinds, and appends the usable ones to the
 * element. The table gives each type its kind, the property it drives and its settings as member
 * pointers, so one generic reader serves them all. An entry passes through ReadBehaviour first,
 * then through the checks that depend on the element: its button and the behaviours already
 * accepted.
 */
#include "engine/scene/BehaviourReader.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace zorblent {

namespace {

// The range a numeric setting must keep; ReadSetting does not look at it for vectors.
enum class Bound { Any, AtLeastZero, AboveZero };

// One JSON key and the BehaviourPart member it fills. A used entry sets either number or vector;
// an entry with an empty key pads a type that has a single setting.
struct Setting {
    std::string_view key;
    float BehaviourPart::*number = nullptr;
    Vec3 BehaviourPart::*vector = nullptr;
    Bound bound = Bound::Any;
};

// What a behaviour drives; two behaviours of one element must not drive the same thing.
enum class Drives { Visibility, Presses, Rotation, Position };

// One row per behaviour type. A new type needs its row here and its name in the message of
// ReadBehaviour, which is written out by hand.
struct KindInfo {
    std::string_view name;
    BehaviourKind kind;
    Drives drives;
    std::array<Setting, 2> settings;
};

// clang-format off
constexpr KindInfo kKinds[] = {
    {"AutoDisable",    BehaviourKind::AutoDisable,    Drives::Visibility,
     {{{"disableAfterSeconds", &BehaviourPart::disableAfterSeconds, nullptr, Bound::AtLeastZero}, {}}}},
    {"ButtonRepeater", BehaviourKind::ButtonRepeater, Drives::Presses,
     {{{"repeatDelay", &BehaviourPart::repeatDelay, nullptr, Bound::AboveZero},
       {"repeatRetriggerInterval", &BehaviourPart::repeatRetriggerInterval, nullptr, Bound::AboveZero}}}},
    {"UISpinner",      BehaviourKind::UISpinner,      Drives::Rotation,
     {{{"degreesPerSecond", &BehaviourPart::degreesPerSecond, nullptr, Bound::Any}, {}}}},
    {"UITransition",   BehaviourKind::UITransition,   Drives::Position,
     {{{"transitionOffset", nullptr, &BehaviourPart::transitionOffset, Bound::Any},
       {"transitionRate", &BehaviourPart::transitionRate, nullptr, Bound::AtLeastZero}}}},
    {"UIWalker",       BehaviourKind::UIWalker,       Drives::Position,
     {{{"localPositionOffset", nullptr, &BehaviourPart::localPositionOffset, Bound::Any},
       {"localPositionOffsetDuration", &BehaviourPart::localPositionOffsetDuration, nullptr, Bound::AboveZero}}}},
    {"UIWobble",       BehaviourKind::UIWobble,       Drives::Rotation,
     {{{"rotationScale", &BehaviourPart::rotationScale, nullptr, Bound::Any},
       {"timeScale", &BehaviourPart::timeScale, nullptr, Bound::Any}}}},
};
// clang-format on

const KindInfo* FindKind(std::string_view name) {
    const auto it =
        std::find_if(std::begin(kKinds), std::end(kKinds), [&](const KindInfo& k) { return k.name == name; });
    return it == std::end(kKinds) ? nullptr : it;
}

const KindInfo& InfoOf(BehaviourKind kind) {
    // The result is dereferenced without an end check, so each kind passed in must have a row in
    // kKinds.
    return *std::find_if(std::begin(kKinds), std::end(kKinds), [&](const KindInfo& k) { return k.kind == kind; });
}

void ReadSetting(JsonReader& r, const Json& value, const std::string& where, const Setting& s, BehaviourPart& b) {
    // The vector pointer is tested first because number is null for such a setting.
    if (s.vector != nullptr) {
        b.*s.vector = r.Vector3(value, where, b.*s.vector);
        return;
    }
    // The field's present value is also the fallback, so a refused value leaves the default
    // standing.
    float& field = b.*s.number;
    switch (s.bound) {
        case Bound::Any:
            field = r.Number(value, where, field);
            break;
        case Bound::AtLeastZero:
            field = r.NumberAtLeast(value, where, 0.0f, false, field);
            // The flag decides about zero itself: disableAfterSeconds may be 0, while repeatDelay,
            // read with true below, may not.
            break;
        case Bound::AboveZero:
            field = r.NumberAtLeast(value, where, 0.0f, true, field);
            break;
    }
}

// Reads one behaviour; false when it is unusable.
bool ReadBehaviour(JsonReader& r, const Json& j, const std::string& where, BehaviourPart& b) {
    if (!r.Object(j, where)) return false;
    if (!j.contains("type")) {
        r.Problem(where, "a behaviour needs a \"type\"");
        return false;
    }
    const std::string type = r.String(j["type"], where + ".type");
    const KindInfo* info = FindKind(type);
    if (info == nullptr) {
        r.Problem(where + ".type",
                  "expected AutoDisable, ButtonRepeater, UISpinner, UITransition, UIWalker or "
                  "UIWobble, not \"" +
                      type + "\"");
        return false;
    }
    b.kind = info->kind;
    // Walking the file's keys instead of the table's finds misspelt settings; a setting the file
    // leaves out keeps its default.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "type") continue;
        const auto s = std::find_if(info->settings.begin(), info->settings.end(), [&](const Setting& candidate) {
            // Without the test for an empty key, a JSON key "" would match the padding entry,
            // which has no member to write to.
            return !candidate.key.empty() && candidate.key == it.key();
        });
        if (s == info->settings.end()) {
            r.Problem(where, "unknown setting \"" + it.key() + "\" for " + type);
            // A bad setting is reported but does not make the behaviour unusable, so the remaining
            // settings are still checked.
            continue;
        }
        ReadSetting(r, it.value(), where + "." + it.key(), *s, b);
    }
    return true;
}

}  // namespace

void ReadBehaviours(JsonReader& r, const Json& j, const std::string& where, Element& element) {
    if (!j.is_array()) {
        r.Problem(where, "expected a list of behaviours");
        return;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        BehaviourPart b;
        if (!ReadBehaviour(r, j[i], at, b)) continue;
        const KindInfo& info = InfoOf(b.kind);
        // The element's button must have been read before its behaviours, or a valid repeater
        // would be refused here.
        if (b.kind == BehaviourKind::ButtonRepeater && !element.button) {
            r.Problem(at, "ButtonRepeater needs a button on its element");
            continue;
        }
        // Only accepted behaviours are compared, so the first in the list wins: with UISpinner
        // before UIWobble, both driving Rotation, the wobble is reported and dropped. The same
        // type twice clashes as well.
        const auto clash =
            std::find_if(element.behaviours.begin(), element.behaviours.end(),
                         [&](const BehaviourPart& other) { return InfoOf(other.kind).drives == info.drives; });
        if (clash != element.behaviours.end()) {
            r.Problem(at, std::string(info.name) + " and " + std::string(InfoOf(clash->kind).name) +
                              " would both drive the same property of \"" + element.name + "\"");
            continue;
        }
        element.behaviours.push_back(b);
    }
}

}  // namespace zorblent
