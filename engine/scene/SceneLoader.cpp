/*
 * Turns a scene's JSON text into the camera, fonts, sounds and element tree of a Scene, and
 * gathers every problem it finds into a list instead of stopping at the first. LoadScene parses
 * the text and reads the sections in a fixed order, with the fonts before the elements because
 * ReadText checks font names against the scene's list. ReadElement adds an element, hands its
 * parts to the smaller readers, then calls itself for the children. A key that is absent leaves
 * the value its part was built with. The scene is filled as reading goes on, so a list with
 * problems in it can come with a partly filled scene.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/base/JsonReader.h"
#include "engine/scene/BehaviourReader.h"
#include "engine/scene/Sprites.h"

namespace zorblent {

namespace {

// The layout walks an element's parents through a fixed chain of 32; a deeper tree would be
// placed wrongly, and a runaway file would exhaust the reader's stack.
constexpr int kMaxElementDepth = 24;

// One row of a table from the word used in the JSON to its enum value. The name only views its
// characters, so rows are built from string literals.
template <typename Enum>
struct EnumName {
    std::string_view name;
    Enum value;
};

// Names are matched exactly, letter case included. ReadAlignment's message quotes the first and
// last rows as the range, so it depends on this order.
constexpr EnumName<TextAnchor> kAnchors[] = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
};

// Anchors are fractions of the parent's rectangle, the lower one first.
void CheckAnchors(JsonReader& r, const std::string& where, const RectPlacement& rect) {
    // Both ends count as inside, so an anchor at exactly 0 or 1 passes.
    const auto inside = [](Vec2 v) { return v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f; };
    // At most one problem per rectangle: the order is compared only once both anchors are in
    // range. An anchorMin of (0.5, 0) with an anchorMax of (0.2, 1) is in range but fails on x.
    // Equal anchors pass, which is how a box of fixed size is placed.
    if (!inside(rect.anchorMin) || !inside(rect.anchorMax))
        r.Problem(where, "anchors are fractions of the parent's rectangle, from 0 to 1");
    else if (rect.anchorMin.x > rect.anchorMax.x || rect.anchorMin.y > rect.anchorMax.y)
        r.Problem(where, "anchorMin must not lie above or right of anchorMax");
}

// Each value is read with its present value as the fallback, so a rectangle may name just the
// parts it changes.
void ReadRect(JsonReader& r, const Json& j, const std::string& where, RectPlacement& rect) {
    if (!r.Object(j, where)) return;
    r.CheckKeys(j, where, {"anchorMin", "anchorMax", "pivot", "pos", "size"});
    if (j.contains("anchorMin")) rect.anchorMin = r.Vector2(j["anchorMin"], where + ".anchorMin", rect.anchorMin);
    if (j.contains("anchorMax")) rect.anchorMax = r.Vector2(j["anchorMax"], where + ".anchorMax", rect.anchorMax);
    if (j.contains("pivot")) rect.pivot = r.Vector2(j["pivot"], where + ".pivot", rect.pivot);
    if (j.contains("pos")) rect.anchoredPosition = r.Vector2(j["pos"], where + ".pos", rect.anchoredPosition);
    if (j.contains("size")) rect.sizeDelta = r.Vector2(j["size"], where + ".size", rect.sizeDelta);
    // Runs last and on the merged result, so a file that gives only anchorMin is still checked
    // against the anchorMax already in the placement.
    CheckAnchors(r, where, rect);
}

void ReadAlignment(JsonReader& r, const Json& j, const std::string& where, TextPart& text) {
    const std::string name = r.String(j, where);
    auto it = std::find_if(std::begin(kAnchors), std::end(kAnchors), [&](const auto& a) { return a.name == name; });
    if (it == std::end(kAnchors)) {
        // The alignment keeps its earlier value when the name is unknown.
        r.Problem(where, "expected one of UpperLeft .. LowerRight, not \"" + name + "\"");
    } else {
        text.alignment = it->value;
    }
}

// Takes the whole text object, not one member as ReadAlignment does, because it looks for two
// keys. Each is judged separately, and an unknown word leaves that direction as it was.
void ReadOverflow(JsonReader& r, const Json& j, const std::string& where, TextPart& text) {
    if (j.contains("hOverflow")) {
        const std::string v = r.String(j["hOverflow"], where + ".hOverflow");
        if (v == "wrap")
            text.horizontalOverflow = HorizontalOverflow::Wrap;
        else if (v == "overflow")
            text.horizontalOverflow = HorizontalOverflow::Overflow;
        else
            r.Problem(where + ".hOverflow", "expected \"wrap\" or \"overflow\"");
    }
    if (j.contains("vOverflow")) {
        const std::string v = r.String(j["vOverflow"], where + ".vOverflow");
        if (v == "truncate")
            text.verticalOverflow = VerticalOverflow::Truncate;
        else if (v == "overflow")
            text.verticalOverflow = VerticalOverflow::Overflow;
        else
            r.Problem(where + ".vOverflow", "expected \"truncate\" or \"overflow\"");
    }
}

// Needs scene.fonts to be filled already: both the check of a named font and the default font come
// from it.
void ReadText(JsonReader& r, const Json& j, const std::string& where, const Scene& scene, TextPart& text) {
    if (!r.Object(j, where)) return;
    r.CheckKeys(j, where,
                {"text", "font", "size", "bestFit", "minSize", "maxSize", "richText", "align", "hOverflow", "vOverflow",
                 "lineSpacing", "color"});
    if (j.contains("text")) text.text = r.String(j["text"], where + ".text");
    // Leaves room for at least 64 characters even when the text is short or absent, so this string
    // can be given a longer text within that room without allocating.
    text.text.reserve(std::max<std::size_t>(text.text.size(), 64));
    if (j.contains("font")) {
        text.font = r.String(j["font"], where + ".font");
        // The name is already stored by now, so an unlisted font is reported but stays in the
        // part.
        if (std::find(scene.fonts.begin(), scene.fonts.end(), text.font) == scene.fonts.end())
            r.Problem(where + ".font", "font \"" + text.font + "\" is not in the scene's font list");
    } else if (!scene.fonts.empty()) {
        // A text that names no font draws with the first one listed, so the order of the scene's
        // font list matters. With an empty list the part keeps its own default and nothing is
        // reported.
        text.font = scene.fonts.front();
    }
    if (j.contains("size")) text.fontSize = r.Integer(j["size"], where + ".size", 1, text.fontSize);
    if (j.contains("bestFit")) text.bestFit = r.Bool(j["bestFit"], where + ".bestFit", text.bestFit);
    if (j.contains("minSize"))
        text.bestFitMinSize = r.Integer(j["minSize"], where + ".minSize", 1, text.bestFitMinSize);
    if (j.contains("maxSize"))
        text.bestFitMaxSize = r.Integer(j["maxSize"], where + ".maxSize", 1, text.bestFitMaxSize);
    // Checked after both are read, and whether or not bestFit is on. A file that sets only one of
    // the two is compared with the other's default, so a lone large minSize can be reported too.
    if (text.bestFitMinSize > text.bestFitMaxSize)
        r.Problem(where, "minSize " + std::to_string(text.bestFitMinSize) + " is above maxSize " +
                             std::to_string(text.bestFitMaxSize));
    if (j.contains("richText")) text.richText = r.Bool(j["richText"], where + ".richText", text.richText);
    if (j.contains("lineSpacing"))
        text.lineSpacing = r.NumberAtLeast(j["lineSpacing"], where + ".lineSpacing", 0.0f, true, 1.0f);
    if (j.contains("color")) text.color = r.ColorValue(j["color"], where + ".color", text.color);
    if (j.contains("align")) ReadAlignment(r, j["align"], where + ".align", text);
    ReadOverflow(r, j, where, text);
}

void ReadImage(JsonReader& r, const Json& j, const std::string& where, ImagePart& image) {
    if (!r.Object(j, where)) return;
    r.CheckKeys(j, where, {"sprite", "color", "preserveAspect"});
    if (j.contains("sprite")) {
        image.sprite = r.String(j["sprite"], where + ".sprite");
        // An unknown sprite is reported, but its name stays in the image.
        if (!IsKnownSprite(image.sprite)) r.Problem(where + ".sprite", "unknown sprite \"" + image.sprite + "\"");
    }
    if (j.contains("color")) image.color = r.ColorValue(j["color"], where + ".color", image.color);
    if (j.contains("preserveAspect"))
        image.preserveAspect = r.Bool(j["preserveAspect"], where + ".preserveAspect", false);
}

// Colours that the block leaves out keep the values of the button's own default block, so a file
// can restyle a single state.
void ReadColorBlock(JsonReader& r, const Json& c, const std::string& w, ColorBlock& b) {
    if (!r.Object(c, w)) return;
    r.CheckKeys(c, w, {"normal", "highlighted", "pressed", "disabled", "multiplier", "fade"});
    if (c.contains("normal")) b.normal = r.ColorValue(c["normal"], w + ".normal", b.normal);
    if (c.contains("highlighted")) b.highlighted = r.ColorValue(c["highlighted"], w + ".highlighted", b.highlighted);
    if (c.contains("pressed")) b.pressed = r.ColorValue(c["pressed"], w + ".pressed", b.pressed);
    if (c.contains("disabled")) b.disabled = r.ColorValue(c["disabled"], w + ".disabled", b.disabled);
    if (c.contains("multiplier"))
        b.colorMultiplier = r.NumberAtLeast(c["multiplier"], w + ".multiplier", 0.0f, false, 1.0f);
    if (c.contains("fade")) b.fadeDuration = r.NumberAtLeast(c["fade"], w + ".fade", 0.0f, false, 0.1f);
}

void ReadButton(JsonReader& r, const Json& j, const std::string& where, const SceneLoadOptions& options,
                ButtonPart& button) {
    if (!r.Object(j, where)) return;
    r.CheckKeys(j, where, {"onClick", "interactable", "colors"});
    if (j.contains("onClick")) {
        button.onClick = r.String(j["onClick"], where + ".onClick");
        // Handler names are checked only when the caller supplied a way to check them; without it
        // any name is accepted. An empty name passes either way and stands for a button without an
        // action.
        if (options.isHandlerName && !button.onClick.empty() && !options.isHandlerName(button.onClick))
            r.Problem(where + ".onClick", "unknown handler \"" + button.onClick + "\"");
    }
    if (j.contains("interactable")) button.interactable = r.Bool(j["interactable"], where + ".interactable", true);
    if (j.contains("colors")) ReadColorBlock(r, j["colors"], where + ".colors", button.colors);
}

// The element's own parts and placement; its children are read by the caller.
void ReadElementParts(JsonReader& r, const Json& j, const std::string& where, const SceneLoadOptions& options,
                      Scene& scene, Element& e) {
    if (j.contains("active")) e.SetActive(r.Bool(j["active"], where + ".active", true));
    if (j.contains("rect")) ReadRect(r, j["rect"], where + ".rect", e.rect);
    if (j.contains("position")) e.localPosition = r.Vector3(j["position"], where + ".position", {});
    if (j.contains("rotation")) e.localEulerDegrees = r.Vector3(j["rotation"], where + ".rotation", {});
    if (j.contains("scale")) e.localScale = r.Vector3(j["scale"], where + ".scale", {1.0f, 1.0f, 1.0f});
    // The key's presence alone creates the part, since emplace runs before the reader is called:
    // "text": {} gives a text with default settings. The same holds for the image and the button
    // below.
    if (j.contains("text")) ReadText(r, j["text"], where + ".text", scene, e.text.emplace());
    if (j.contains("image")) ReadImage(r, j["image"], where + ".image", e.image.emplace());
    if (j.contains("button")) ReadButton(r, j["button"], where + ".button", options, e.button.emplace());
    // Comes after the button is read, because whether a repeater is allowed depends on the element
    // having one.
    if (j.contains("behaviours")) ReadBehaviours(r, j["behaviours"], where + ".behaviours", e);
}

// `depth` is this element's own level, 1 for one without a parent. An element refused before it is
// added takes its whole subtree with it, so problems inside its children are not reported.
void ReadElement(JsonReader& r, const Json& j, const std::string& where, const SceneLoadOptions& options,
                 Element* parent, int depth, Scene& scene) {
    if (!r.Object(j, where)) return;
    r.CheckKeys(j, where,
                {"name", "active", "rect", "position", "rotation", "scale", "text", "image", "button", "behaviours",
                 "children", "comment"});
    if (!j.contains("name")) {
        r.Problem(where, "element has no \"name\"");
        return;
    }
    const std::string name = r.String(j["name"], where + ".name");
    if (name.empty()) {
        r.Problem(where + ".name", "expected a non-empty name");
        return;
    }
    // Names are unique across the whole scene, not just among siblings. The test has to come
    // before Add, or the element would find itself.
    if (scene.Find(name) != nullptr) {
        r.Problem(where + ".name", "a second element is named \"" + name + "\"");
        return;
    }
    // This reference, and its address as the children's parent, is used while more elements are
    // added below it, so Scene must not move its elements as it grows.
    Element& e = scene.Add(name, parent);
    ReadElementParts(r, j, where, options, scene, e);
    if (!j.contains("children")) return;
    const Json& children = j["children"];
    if (!children.is_array()) {
        r.Problem(where + ".children", "expected a list of elements");
        return;
    }
    // Tested once before the loop, so a long list gives one problem, and the recursion never goes
    // deeper than the limit. An element at level 24 is kept, but children at level 25 are refused;
    // an empty list there is fine.
    if (!children.empty() && depth + 1 > kMaxElementDepth) {
        r.Problem(where + ".children", "elements are nested more than " + std::to_string(kMaxElementDepth) + " deep");
        return;
    }
    for (std::size_t i = 0; i < children.size(); ++i)
        ReadElement(r, children[i], where + ".children[" + std::to_string(i) + "]", options, &e, depth + 1, scene);
}

void ReadSounds(JsonReader& r, const Json& j, Scene& scene) {
    if (!j.is_array()) {
        r.Problem("sounds", "expected a list of sounds");
        return;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string where = "sounds[" + std::to_string(i) + "]";
        const Json& s = j[i];
        // Only this entry is skipped; the sounds after it are still read.
        if (!r.Object(s, where)) continue;
        r.CheckKeys(s, where, {"name", "clip", "loop", "volume"});
        SoundEntry entry;
        if (s.contains("name")) entry.name = r.String(s["name"], where + ".name");
        if (s.contains("clip")) entry.clip = r.String(s["clip"], where + ".clip");
        if (entry.name.empty() || entry.clip.empty()) r.Problem(where, "a sound needs a \"name\" and a \"clip\"");
        if (s.contains("loop")) entry.loop = r.Bool(s["loop"], where + ".loop", false);
        if (s.contains("volume")) entry.volume = r.NumberAtLeast(s["volume"], where + ".volume", 0.0f, false, 1.0f);
        // Compared before the entry is added, so it can't match itself. For the names a, b, a only
        // the third entry is reported.
        const bool repeated = std::any_of(scene.sounds.begin(), scene.sounds.end(),
                                          [&](const SoundEntry& other) { return other.name == entry.name; });
        if (repeated && !entry.name.empty())
            r.Problem(where + ".name", "a second sound is named \"" + entry.name + "\"");
        // Added even when a problem was reported for it, unlike a font, so after problems the list
        // may hold nameless or repeated sounds.
        scene.sounds.push_back(std::move(entry));
    }
}

void ReadCamera(JsonReader& r, const Json& c, Scene& scene) {
    if (!r.Object(c, "camera")) return;
    r.CheckKeys(c, "camera", {"position", "background", "fieldOfView"});
    if (c.contains("position")) scene.camera.position = r.Vector3(c["position"], "camera.position", {});
    if (c.contains("background"))
        scene.camera.background = r.ColorValue(c["background"], "camera.background", Color::Black());
    if (c.contains("fieldOfView")) {
        const float fov = r.NumberAtLeast(c["fieldOfView"], "camera.fieldOfView", 0.0f, true, 60.0f);
        // A perspective view has no finite size at 180 degrees, so such an angle is replaced by
        // 60, the reader's own fallback, as well as reported. A value of 200 gives 60 and a
        // problem; 179 is kept.
        scene.camera.fieldOfViewDegrees = fov < 180.0f ? fov : 60.0f;
        if (fov >= 180.0f) r.Problem("camera.fieldOfView", "expected an angle below 180 degrees");
    }
}

// Only non-empty names not yet listed are kept, in the file's order, which decides the default
// font for texts.
void ReadFonts(JsonReader& r, const Json& f, Scene& scene) {
    if (!f.is_array()) {
        r.Problem("fonts", "expected a list of font names");
        return;
    }
    for (std::size_t i = 0; i < f.size(); ++i) {
        const std::string where = "fonts[" + std::to_string(i) + "]";
        std::string name = r.String(f[i], where);
        if (name.empty()) {
            r.Problem(where, "expected a non-empty font name");
        } else if (std::find(scene.fonts.begin(), scene.fonts.end(), name) != scene.fonts.end()) {
            r.Problem(where, "font \"" + name + "\" is listed twice");
        } else {
            scene.fonts.push_back(std::move(name));
        }
    }
}

// The line and column of a byte offset, for parse errors.
std::string LineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where the first number too large for a double starts (the JSON library refuses such a number
// without saying where), or the text's end when there is none.
std::size_t FindHugeNumber(std::string_view text) {
    // Digits inside a string are not numbers, so the scan keeps track of whether it is in one.
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that an escaped quote does not end the string early.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) continue;
        std::size_t end = i;
        while (end < text.size() && std::strchr("+-.eE0123456789", text[end]) != nullptr) ++end;
        // Copied because strtod needs a terminated string, which a view does not promise.
        const std::string number(text.substr(i, end - i));
        errno = 0;
        const double value = std::strtod(number.c_str(), nullptr);
        // ERANGE is also set for numbers too close to zero, such as 1e-400; the infinity test
        // leaves only those too large, of either sign. In "[1, 1e400]" the 1 is passed over and
        // the offset returned is 4.
        if (errno == ERANGE && std::isinf(value)) return i;
        // Stops on the number's last character, and the loop's own step moves past it. Otherwise
        // the tail of each number would be tried as a number again.
        i = end - 1;
    }
    return text.size();
}

}  // namespace

// Text that does not parse, or whose top level is not an object, returns before the scene is
// touched. Later problems leave in the scene whatever was read.
std::vector<std::string> LoadScene(std::string_view text, std::string_view fileName, const SceneLoadOptions& options,
                                   Scene& scene) {
    std::vector<std::string> problems;
    JsonReader r(fileName, problems);
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // The library counts bytes from 1, so one is taken off to get an offset; the test for 0
        // keeps the unsigned value from wrapping round.
        r.Problem(LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0), "not valid JSON");
        return problems;
    } catch (const Json::out_of_range&) {
        r.Problem(LineAndColumn(text, FindHugeNumber(text)), "a number too large for a double");
        return problems;
    }
    if (!r.Object(root, "top level")) return problems;
    r.CheckKeys(root, "top level", {"comment", "localizationEnabled", "camera", "fonts", "sounds", "elements"});
    if (root.contains("localizationEnabled"))
        scene.localizationEnabled = r.Bool(root["localizationEnabled"], "localizationEnabled", true);
    if (root.contains("camera")) ReadCamera(r, root["camera"], scene);
    // The order of these calls decides, not the order of the keys in the file: a file may list its
    // fonts after its elements.
    if (root.contains("fonts")) ReadFonts(r, root["fonts"], scene);
    if (root.contains("sounds")) ReadSounds(r, root["sounds"], scene);
    // The one section that must be there. An empty list is accepted.
    if (!root.contains("elements") || !root["elements"].is_array()) {
        r.Problem("elements", "expected a list of elements");
        return problems;
    }
    const Json& elements = root["elements"];
    for (std::size_t i = 0; i < elements.size(); ++i)
        ReadElement(r, elements[i], "elements[" + std::to_string(i) + "]", options, nullptr, 1, scene);
    return problems;
}

}  // namespace zorblent
