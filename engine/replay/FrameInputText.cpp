/*
 * Writes a frame's input as name=value fields and reads such fields back. Keys, touch phases and
 * field names each have a table whose index is the enum value, and both directions use the same
 * tables, so that what is written can be read. AppendFrameInput emits the fields in a fixed order,
 * while ParseFrameInput takes them in whatever order they come and sends each through ParseField
 * or, for touches, ParseTouch. The parsers fill the caller's snapshot in place, so after a failure
 * it may be partly changed.
 */
#include "engine/replay/FrameInputText.h"

#include <array>
#include <vector>

#include "engine/base/NumberText.h"

namespace zorblent {

namespace {

// The index is both the Key value and its bit in the key masks, so the order must follow the enum.
// "A" at index 3 is bit 8 and "Left" at index 9 is bit 512, which makes "A+Left" the mask 520.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "Space", "Return", "Escape", "A", "D", "G", "U", "F", "C", "Left", "Right"};

// In the order of the TouchPhase values, as the lookups cast between index and phase.
constexpr std::array<std::string_view, 5> kPhaseNames = {"began", "moved", "stationary", "ended", "canceled"};

// Keeps empty parts, so "1,,2" gives three and an empty text gives one; callers can then rely on
// the count to spot a malformed value. The parts are views into `text` and live no longer than it
// does.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

void AppendKeys(std::string& out, std::string_view field, std::uint32_t mask) {
    // An empty mask leaves out the whole field, and the reader then keeps the snapshot's default.
    if (mask == 0) return;
    out += ' ';
    out += field;
    out += '=';
    bool first = true;
    for (std::size_t k = 0; k < kKeyNames.size(); ++k) {
        if (((mask >> k) & 1u) == 0) continue;
        if (!first) out += '+';
        out += kKeyNames[k];
        first = false;
    }
}

bool ParseKeys(std::string_view text, std::uint32_t* mask) {
    *mask = 0;
    // The order of the names does not matter and a repeated name sets the same bit again. One
    // unknown name fails the whole field.
    for (std::string_view name : Split(text, '+')) {
        const std::optional<Key> key = KeyFromName(name);
        if (!key) return false;
        *mask |= 1u << static_cast<unsigned>(*key);
    }
    return true;
}

std::optional<TouchPhase> TouchPhaseFromName(std::string_view name) {
    for (std::size_t i = 0; i < kPhaseNames.size(); ++i)
        if (kPhaseNames[i] == name) return static_cast<TouchPhase>(i);
    return std::nullopt;
}

bool ParseTouch(std::string_view text, Touch* touch) {
    const std::vector<std::string_view> parts = Split(text, ',');
    // Exactly finger, x, y and phase; a missing or an extra part is refused before parts[3] is
    // read.
    if (parts.size() != 4) return false;
    const std::optional<TouchPhase> phase = TouchPhaseFromName(parts[3]);
    if (!phase) return false;
    touch->phase = *phase;
    return ParseNumber(parts[0], &touch->fingerId) && ParseNumber(parts[1], &touch->position.x) &&
           ParseNumber(parts[2], &touch->position.y);
}

bool ParseSafeArea(std::string_view text, FrameInput* input) {
    // Left, right, top, bottom: the same order in which AppendFrameInput writes them.
    const std::vector<std::string_view> parts = Split(text, ',');
    return parts.size() == 4 && ParseNumber(parts[0], &input->safeLeft) && ParseNumber(parts[1], &input->safeRight) &&
           ParseNumber(parts[2], &input->safeTop) && ParseNumber(parts[3], &input->safeBottom);
}

// Fields that may appear once, in the order they are written.
enum class Field { Dt, Real, Tick, Width, Height, Safe, Held, Down, Code, Count };
// Indexed by Field, so a new field needs its name at the matching place here, a case in ParseField
// and a line in AppendFrameInput.
constexpr std::array<std::string_view, static_cast<std::size_t>(Field::Count)> kFieldNames = {
    "dt", "real", "tick", "w", "h", "safe", "held", "down", "code"};

bool ParseField(Field field, std::string_view value, FrameInput* input) {
    switch (field) {
        case Field::Dt:
            return ParseNumber(value, &input->unscaledDeltaTime);
        case Field::Real:
            return ParseNumber(value, &input->realTimeSinceStartup);
        case Field::Tick:
            return ParseNumber(value, &input->tickCount);
        case Field::Width:
            return ParseNumber(value, &input->screenWidth);
        case Field::Height:
            return ParseNumber(value, &input->screenHeight);
        case Field::Safe:
            return ParseSafeArea(value, input);
        case Field::Held:
            return ParseKeys(value, &input->keysHeld);
        case Field::Down:
            return ParseKeys(value, &input->keysDown);
        case Field::Code:
            // Zero means that no key went down and is never written, so a code given as 0 or below
            // is refused.
            return ParseNumber(value, &input->keyCodeDown) && input->keyCodeDown > 0;
        case Field::Count:
            break;
    }
    return false;
}

std::optional<Field> FieldFromName(std::string_view name) {
    for (std::size_t i = 0; i < kFieldNames.size(); ++i)
        if (kFieldNames[i] == name) return static_cast<Field>(i);
    return std::nullopt;
}

}  // namespace

// A value outside the table gives "?", which KeyFromName does not recognise.
std::string_view KeyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < kKeyNames.size() ? kKeyNames[index] : std::string_view("?");
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view TouchPhaseName(TouchPhase phase) {
    const auto index = static_cast<std::size_t>(phase);
    return index < kPhaseNames.size() ? kPhaseNames[index] : std::string_view("?");
}

void AppendFrameInput(std::string& out, const FrameInput& input) {
    out += "dt=";
    AppendNumber(out, input.unscaledDeltaTime);
    out += " real=";
    AppendNumber(out, input.realTimeSinceStartup);
    out += " tick=";
    AppendNumber(out, static_cast<std::int64_t>(input.tickCount));
    out += " w=";
    AppendNumber(out, static_cast<std::int64_t>(input.screenWidth));
    out += " h=";
    AppendNumber(out, static_cast<std::int64_t>(input.screenHeight));
    // One border that is not zero is enough to write all four, because the reader insists on four
    // parts: a top of 44 alone becomes 0,0,44,0.
    if (input.safeLeft != 0.0f || input.safeRight != 0.0f || input.safeTop != 0.0f || input.safeBottom != 0.0f) {
        out += " safe=";
        for (float inset : {input.safeLeft, input.safeRight, input.safeTop, input.safeBottom}) {
            AppendNumber(out, inset);
            out += ',';
        }
        // Drops the comma that the loop puts after the last border.
        out.pop_back();
    }
    AppendKeys(out, "held", input.keysHeld);
    AppendKeys(out, "down", input.keysDown);
    if (input.keyCodeDown != 0) {
        out += " code=";
        AppendNumber(out, static_cast<std::int64_t>(input.keyCodeDown));
    }
    // Touches keep their order, and reading adds them back in the same order.
    for (int i = 0; i < input.touchCount; ++i) {
        const Touch& t = input.touches[static_cast<std::size_t>(i)];
        out += " touch=";
        AppendNumber(out, static_cast<std::int64_t>(t.fingerId));
        out += ',';
        AppendNumber(out, t.position.x);
        out += ',';
        AppendNumber(out, t.position.y);
        out += ',';
        out += TouchPhaseName(t.phase);
    }
}

bool ParseFrameInput(std::span<const std::string_view> fields, FrameInput* input, std::string* error) {
    // Tracks the fields met in this call, so that a repeated one is reported instead of silently
    // replacing the first value.
    std::array<bool, static_cast<std::size_t>(Field::Count)> seen{};
    for (std::string_view text : fields) {
        // Only the first '=' separates name and value. Without one, the name is the whole text and
        // the value is empty.
        const std::size_t equals = text.find('=');
        const std::string_view name = text.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : text.substr(equals + 1);
        // Handled before the lookup of single fields because a frame may hold several touches.
        if (name == "touch") {
            Touch touch;
            if (!ParseTouch(value, &touch)) {
                *error = "bad touch '" + std::string(text) + "' (expected touch=finger,x,y,phase)";
                return false;
            }
            // Checked before adding, so the list is never asked to take more than kMaxTouches.
            // Touches already in the caller's snapshot count towards the limit.
            if (input->touchCount == FrameInput::kMaxTouches) {
                *error = "more than " + std::to_string(FrameInput::kMaxTouches) + " touches in one frame";
                return false;
            }
            input->AddTouch(touch);
            continue;
        }
        const std::optional<Field> field = FieldFromName(name);
        // A known name without '=', such as a bare "dt", is reported as unknown too.
        if (!field || equals == std::string_view::npos) {
            *error = "unknown frame field '" + std::string(text) + "'";
            return false;
        }
        // A reference into `seen`, so setting it below marks the field itself.
        bool& once = seen[static_cast<std::size_t>(*field)];
        if (once) {
            *error = "frame field '" + std::string(name) + "' given twice";
            return false;
        }
        once = true;
        if (!ParseField(*field, value, input)) {
            *error = "bad value in frame field '" + std::string(text) + "'";
            return false;
        }
    }
    return true;
}

}  // namespace zorblent
