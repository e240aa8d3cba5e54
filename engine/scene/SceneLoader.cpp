#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

namespace zorblent {

namespace {

using Json = nlohmann::json;

// Collects problems with the place they were found.
class Reader {
public:
    Reader(std::string_view fileName, std::vector<std::string>& problems) : m_file(fileName), m_problems(problems) {}

    void Problem(const std::string& where, const std::string& what) {
        m_problems.push_back(std::string(m_file) + ": " + where + ": " + what);
    }

    // Every key of `object` must be one of `known`.
    void CheckKeys(const Json& object, const std::string& where, std::initializer_list<std::string_view> known) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (std::find(known.begin(), known.end(), it.key()) == known.end())
                Problem(where, "unknown key \"" + it.key() + "\"");
        }
    }

    bool Object(const Json& j, const std::string& where) {
        if (j.is_object()) return true;
        Problem(where, "expected an object");
        return false;
    }

    float Number(const Json& j, const std::string& where, float fallback) {
        if (j.is_number()) return j.get<float>();
        Problem(where, "expected a number");
        return fallback;
    }

    int Integer(const Json& j, const std::string& where, int fallback) {
        if (j.is_number_integer()) return j.get<int>();
        Problem(where, "expected a whole number");
        return fallback;
    }

    bool Bool(const Json& j, const std::string& where, bool fallback) {
        if (j.is_boolean()) return j.get<bool>();
        Problem(where, "expected true or false");
        return fallback;
    }

    std::string String(const Json& j, const std::string& where) {
        if (j.is_string()) return j.get<std::string>();
        Problem(where, "expected a string");
        return {};
    }

    Vec2 Vector2(const Json& j, const std::string& where, Vec2 fallback) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
            Problem(where, "expected [x, y]");
            return fallback;
        }
        return {j[0].get<float>(), j[1].get<float>()};
    }

    Vec3 Vector3(const Json& j, const std::string& where, Vec3 fallback) {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) {
            Problem(where, "expected [x, y, z]");
            return fallback;
        }
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    }

    // "#rrggbb" or "#rrggbbaa".
    Color ColorValue(const Json& j, const std::string& where, Color fallback) {
        const std::string s = j.is_string() ? j.get<std::string>() : std::string();
        const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                             std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        if (!shapeOk) {
            Problem(where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
            return fallback;
        }
        unsigned value = static_cast<unsigned>(std::stoul(s.substr(1), nullptr, 16));
        if (s.size() == 7) value = (value << 8) | 0xFFu;
        return Color::FromRgba8(value);
    }

private:
    std::string_view m_file;
    std::vector<std::string>& m_problems;
};

template <typename Enum>
struct EnumName {
    std::string_view name;
    Enum value;
};

constexpr EnumName<TextAnchor> kAnchors[] = {
    {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
};

void ReadRect(Reader& r, const Json& j, const std::string& where, RectPlacement& rect) {
    if (!r.Object(j, where)) return;
    r.CheckKeys(j, where, {"anchorMin", "anchorMax", "pivot", "pos", "size"});
    if (j.contains("anchorMin")) rect.anchorMin = r.Vector2(j["anchorMin"], where + ".anchorMin", rect.anchorMin);
    if (j.contains("anchorMax")) rect.anchorMax = r.Vector2(j["anchorMax"], where + ".anchorMax", rect.anchorMax);
    if (j.contains("pivot")) rect.pivot = r.Vector2(j["pivot"], where + ".pivot", rect.pivot);
    if (j.contains("pos")) rect.anchoredPosition = r.Vector2(j["pos"], where + ".pos", rect.anchoredPosition);
    if (j.contains("size")) rect.sizeDelta = r.Vector2(j["size"], where + ".size", rect.sizeDelta);
}

void ReadText(Reader& r, const Json& j, const std::string& where, const Scene& scene, TextPart& text) {
    if (!r.Object(j, where)) return;
    r.CheckKeys(j, where, {"text", "font", "size", "bestFit", "minSize", "maxSize", "richText", "align",
                           "hOverflow", "vOverflow", "lineSpacing", "color"});
    if (j.contains("text")) text.text = r.String(j["text"], where + ".text");
    text.text.reserve(std::max<std::size_t>(text.text.size(), 64));
    if (j.contains("font")) {
        text.font = r.String(j["font"], where + ".font");
        if (std::find(scene.fonts.begin(), scene.fonts.end(), text.font) == scene.fonts.end())
            r.Problem(where + ".font", "font \"" + text.font + "\" is not in the scene's font list");
    } else if (!scene.fonts.empty()) {
        text.font = scene.fonts.front();
    }
    if (j.contains("size")) text.fontSize = r.Integer(j["size"], where + ".size", text.fontSize);
    if (j.contains("bestFit")) text.bestFit = r.Bool(j["bestFit"], where + ".bestFit", text.bestFit);
    if (j.contains("minSize")) text.bestFitMinSize = r.Integer(j["minSize"], where + ".minSize", text.bestFitMinSize);
    if (j.contains("maxSize")) text.bestFitMaxSize = r.Integer(j["maxSize"], where + ".maxSize", text.bestFitMaxSize);
    if (j.contains("richText")) text.richText = r.Bool(j["richText"], where + ".richText", text.richText);
    if (j.contains("lineSpacing")) text.lineSpacing = r.Number(j["lineSpacing"], where + ".lineSpacing", 1.0f);
    if (j.contains("color")) text.color = r.ColorValue(j["color"], where + ".color", text.color);
    if (j.contains("align")) {
        const std::string name = r.String(j["align"], where + ".align");
        auto it = std::find_if(std::begin(kAnchors), std::end(kAnchors), [&](const auto& a) { return a.name == name; });
        if (it == std::end(kAnchors)) {
            r.Problem(where + ".align", "expected one of UpperLeft .. LowerRight, not \"" + name + "\"");
        } else {
            text.alignment = it->value;
        }
    }
    if (j.contains("hOverflow")) {
        const std::string v = r.String(j["hOverflow"], where + ".hOverflow");
        if (v == "wrap") text.horizontalOverflow = HorizontalOverflow::Wrap;
        else if (v == "overflow") text.horizontalOverflow = HorizontalOverflow::Overflow;
        else r.Problem(where + ".hOverflow", "expected \"wrap\" or \"overflow\"");
    }
    if (j.contains("vOverflow")) {
        const std::string v = r.String(j["vOverflow"], where + ".vOverflow");
        if (v == "truncate") text.verticalOverflow = VerticalOverflow::Truncate;
        else if (v == "overflow") text.verticalOverflow = VerticalOverflow::Overflow;
        else r.Problem(where + ".vOverflow", "expected \"truncate\" or \"overflow\"");
    }
}

void ReadImage(Reader& r, const Json& j, const std::string& where, ImagePart& image) {
    if (!r.Object(j, where)) return;
    r.CheckKeys(j, where, {"sprite", "color", "preserveAspect"});
    if (j.contains("sprite")) image.sprite = r.String(j["sprite"], where + ".sprite");
    if (j.contains("color")) image.color = r.ColorValue(j["color"], where + ".color", image.color);
    if (j.contains("preserveAspect"))
        image.preserveAspect = r.Bool(j["preserveAspect"], where + ".preserveAspect", false);
}

void ReadButton(Reader& r, const Json& j, const std::string& where, const SceneLoadOptions& options,
                ButtonPart& button) {
    if (!r.Object(j, where)) return;
    r.CheckKeys(j, where, {"onClick", "interactable", "colors"});
    if (j.contains("onClick")) {
        button.onClick = r.String(j["onClick"], where + ".onClick");
        if (options.isHandlerName && !button.onClick.empty() && !options.isHandlerName(button.onClick))
            r.Problem(where + ".onClick", "unknown handler \"" + button.onClick + "\"");
    }
    if (j.contains("interactable")) button.interactable = r.Bool(j["interactable"], where + ".interactable", true);
    if (j.contains("colors")) {
        const Json& c = j["colors"];
        const std::string w = where + ".colors";
        if (!r.Object(c, w)) return;
        r.CheckKeys(c, w, {"normal", "highlighted", "pressed", "disabled", "multiplier", "fade"});
        ColorBlock& b = button.colors;
        if (c.contains("normal")) b.normal = r.ColorValue(c["normal"], w + ".normal", b.normal);
        if (c.contains("highlighted")) b.highlighted = r.ColorValue(c["highlighted"], w + ".highlighted", b.highlighted);
        if (c.contains("pressed")) b.pressed = r.ColorValue(c["pressed"], w + ".pressed", b.pressed);
        if (c.contains("disabled")) b.disabled = r.ColorValue(c["disabled"], w + ".disabled", b.disabled);
        if (c.contains("multiplier")) b.colorMultiplier = r.Number(c["multiplier"], w + ".multiplier", 1.0f);
        if (c.contains("fade")) b.fadeDuration = r.Number(c["fade"], w + ".fade", 0.1f);
    }
}

void ReadElement(Reader& r, const Json& j, const std::string& where, const SceneLoadOptions& options,
                 Element* parent, Scene& scene) {
    if (!r.Object(j, where)) return;
    r.CheckKeys(j, where, {"name", "active", "rect", "position", "rotation", "scale", "text", "image", "button",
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
    if (scene.Find(name) != nullptr) {
        r.Problem(where + ".name", "a second element is named \"" + name + "\"");
        return;
    }
    Element& e = scene.Add(name, parent);
    if (j.contains("active")) e.SetActive(r.Bool(j["active"], where + ".active", true));
    if (j.contains("rect")) ReadRect(r, j["rect"], where + ".rect", e.rect);
    if (j.contains("position")) e.localPosition = r.Vector3(j["position"], where + ".position", {});
    if (j.contains("rotation")) e.localEulerDegrees = r.Vector3(j["rotation"], where + ".rotation", {});
    if (j.contains("scale")) e.localScale = r.Vector3(j["scale"], where + ".scale", {1.0f, 1.0f, 1.0f});
    if (j.contains("text")) ReadText(r, j["text"], where + ".text", scene, e.text.emplace());
    if (j.contains("image")) ReadImage(r, j["image"], where + ".image", e.image.emplace());
    if (j.contains("button")) ReadButton(r, j["button"], where + ".button", options, e.button.emplace());
    if (j.contains("children")) {
        const Json& children = j["children"];
        if (!children.is_array()) {
            r.Problem(where + ".children", "expected a list of elements");
            return;
        }
        for (std::size_t i = 0; i < children.size(); ++i)
            ReadElement(r, children[i], where + ".children[" + std::to_string(i) + "]", options, &e, scene);
    }
}

void ReadSounds(Reader& r, const Json& j, Scene& scene) {
    if (!j.is_array()) {
        r.Problem("sounds", "expected a list of sounds");
        return;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string where = "sounds[" + std::to_string(i) + "]";
        const Json& s = j[i];
        if (!r.Object(s, where)) continue;
        r.CheckKeys(s, where, {"name", "clip", "loop", "volume"});
        SoundEntry entry;
        if (s.contains("name")) entry.name = r.String(s["name"], where + ".name");
        if (s.contains("clip")) entry.clip = r.String(s["clip"], where + ".clip");
        if (entry.name.empty() || entry.clip.empty()) r.Problem(where, "a sound needs a \"name\" and a \"clip\"");
        if (s.contains("loop")) entry.loop = r.Bool(s["loop"], where + ".loop", false);
        if (s.contains("volume")) entry.volume = r.Number(s["volume"], where + ".volume", 1.0f);
        scene.sounds.push_back(std::move(entry));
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

}  // namespace

std::vector<std::string> LoadScene(std::string_view text, std::string_view fileName, const SceneLoadOptions& options,
                                   Scene& scene) {
    std::vector<std::string> problems;
    Reader r(fileName, problems);
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        r.Problem(LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0), "not valid JSON");
        return problems;
    }
    if (!r.Object(root, "top level")) return problems;
    r.CheckKeys(root, "top level", {"comment", "localizationEnabled", "camera", "fonts", "sounds", "elements"});
    if (root.contains("localizationEnabled"))
        scene.localizationEnabled = r.Bool(root["localizationEnabled"], "localizationEnabled", true);
    if (root.contains("camera")) {
        const Json& c = root["camera"];
        if (r.Object(c, "camera")) {
            r.CheckKeys(c, "camera", {"position", "background", "fieldOfView"});
            if (c.contains("position")) scene.camera.position = r.Vector3(c["position"], "camera.position", {});
            if (c.contains("background"))
                scene.camera.background = r.ColorValue(c["background"], "camera.background", Color::Black());
            if (c.contains("fieldOfView"))
                scene.camera.fieldOfViewDegrees = r.Number(c["fieldOfView"], "camera.fieldOfView", 60.0f);
        }
    }
    if (root.contains("fonts")) {
        const Json& f = root["fonts"];
        if (!f.is_array()) {
            r.Problem("fonts", "expected a list of font names");
        } else {
            for (std::size_t i = 0; i < f.size(); ++i) scene.fonts.push_back(r.String(f[i], "fonts[" + std::to_string(i) + "]"));
        }
    }
    if (root.contains("sounds")) ReadSounds(r, root["sounds"], scene);
    if (!root.contains("elements") || !root["elements"].is_array()) {
        r.Problem("elements", "expected a list of elements");
        return problems;
    }
    const Json& elements = root["elements"];
    for (std::size_t i = 0; i < elements.size(); ++i)
        ReadElement(r, elements[i], "elements[" + std::to_string(i) + "]", options, nullptr, scene);
    return problems;
}

bool ReadTextFile(const std::string& path, std::string* contents, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot be opened";
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        *error = path + ": read failed";
        return false;
    }
    *contents = buffer.str();
    return true;
}

}  // namespace zorblent
