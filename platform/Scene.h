// The scene model: the interface elements, the camera and the play-field mesh that the game shows,
// hides, moves, scales, colours and writes text into. The scene owns every element; the game holds
// plain pointers bound once by name at start-up. Nothing here draws: the renderer reads this model.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"

namespace zorblent {

// The colours a button shows in each of its states, multiplied into its image's colour.
struct ColorBlock {
    Color normal = Color::White();
    Color highlighted = {0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed = {0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled = {0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalOverflow { Wrap, Overflow };
enum class VerticalOverflow { Truncate, Overflow };

struct TextPart {
    std::string text;      // may hold <color="#rrggbb">..</color> tags when richText is set, and '\n'
    std::string font;      // a font name of the scene's font list
    int fontSize = 48;     // canvas units
    bool bestFit = false;  // drawn at the largest size from the max down to the min that fits the box
    int bestFitMinSize = 10;
    int bestFitMaxSize = 48;
    bool richText = true;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    float lineSpacing = 1.0f;
    Color color = Color::White();

    // Assigns without giving up the string's capacity, so short per-frame texts never allocate.
    void Set(std::string_view s) { text.assign(s.data(), s.size()); }
};

struct ImagePart {
    std::string sprite;  // a sprite name the renderer knows ("" = plain filled rectangle)
    Color color = Color::White();
    bool preserveAspect = false;
};

struct ButtonPart {
    ColorBlock colors;
    std::string onClick;  // name of the Game handler the press calls
    bool interactable = true;
};

// A motion behaviour attached to an element by the scene, read and checked by the loader and run
// by the game every frame. Each kind reads only its own settings; the values here are the
// defaults for settings the scene leaves out.
enum class BehaviourKind { AutoDisable, ButtonRepeater, UISpinner, UITransition, UIWalker, UIWobble };

struct BehaviourPart {
    BehaviourKind kind = BehaviourKind::AutoDisable;
    float disableAfterSeconds = 3.0f;               // AutoDisable: frame-clock seconds shown
    float repeatDelay = 0.2f;                       // ButtonRepeater: real seconds to the first repeat
    float repeatRetriggerInterval = 0.2f;           // ButtonRepeater: real seconds between repeats
    float degreesPerSecond = 360.0f;                // UISpinner
    Vec3 transitionOffset;                          // UITransition: start, relative to the resting place
    float transitionRate = 1.0f;                    // UITransition: share of the way per second
    Vec3 localPositionOffset = {1.0f, 0.0f, 0.0f};  // UIWalker: distance per second
    float localPositionOffsetDuration = 0.5f;       // UIWalker: seconds of one walk
    float rotationScale = 10.0f;                    // UIWobble: amplitude, degrees
    float timeScale = 10.0f;                        // UIWobble: radians per second
};

// Placement within the parent's rectangle, as fractions of it (anchors) plus canvas-unit offsets.
struct RectPlacement {
    Vec2 anchorMin = {0.5f, 0.5f};
    Vec2 anchorMax = {0.5f, 0.5f};
    Vec2 pivot = {0.5f, 0.5f};
    Vec2 anchoredPosition;              // pivot's offset from the anchor reference point
    Vec2 sizeDelta = {100.0f, 100.0f};  // size added to the anchors' span
};

class Element {
public:
    std::string name;
    Element* parent = nullptr;
    std::vector<Element*> children;

    RectPlacement rect;
    Vec3 localPosition;      // extra offset on top of the placement; animations move this
    Vec3 localEulerDegrees;  // rotation; only z shows in the flat interface
    Vec3 localScale = {1.0f, 1.0f, 1.0f};

    std::optional<TextPart> text;
    std::optional<ImagePart> image;
    std::optional<ButtonPart> button;
    std::vector<BehaviourPart> behaviours;

    bool ActiveSelf() const { return m_active; }
    void SetActive(bool active) {
        if (active && !m_active) ++m_activations;
        m_active = active;
    }
    // Shown on screen: this element and all its parents are active.
    bool IsShown() const {
        for (const Element* e = this; e != nullptr; e = e->parent)
            if (!e->m_active) return false;
        return true;
    }
    // How often the element went from inactive to active. One who looks once a frame sees a hide
    // and a show between two looks by this count, though the active flag is as it was.
    std::uint32_t Activations() const { return m_activations; }

private:
    bool m_active = true;
    std::uint32_t m_activations = 0;
};

struct Camera {
    Vec3 position = {0.0f, 1.6f, -9.5f};
    Color background = Color::Black();
    float fieldOfViewDegrees = 65.0f;  // across the interface canvas's width
};

// The play field's dynamic mesh. Uploads copy whole arrays into storage sized once, so a frame that
// uploads arrays of the same sizes as the last one allocates nothing.
struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Color> colors;
    std::vector<int> triangles;
    unsigned uploadCount = 0;  // bumped by every upload, so a renderer knows when to refresh its buffers

    void SetVertices(const Vec3* data, std::size_t n) { vertices.assign(data, data + n); }
    void SetColors(const Color* data, std::size_t n) { colors.assign(data, data + n); }
    void SetTriangles(const int* data, std::size_t n) {
        triangles.assign(data, data + n);
        ++uploadCount;
    }
};

struct MeshHolder {
    Vec3 localEulerDegrees;  // applied in the order z, x, y (roll, then tilt)
    Mesh mesh;
};

// A named sound or music source of the scene and the clip it plays.
struct SoundEntry {
    std::string name;  // "soundUIAccept", "musicEasy", ...
    std::string clip;  // the synthesised clip it plays
    bool loop = false;
    float volume = 1.0f;
};

class Scene {
public:
    // Reference canvas of the interface, portrait.
    static constexpr float kCanvasWidth = 1080.0f;
    static constexpr float kCanvasHeight = 1920.0f;

    Element& Add(std::string name, Element* parent);
    Element* Find(std::string_view name) const;  // set-up time only; nothing is looked up per frame
    const std::vector<std::unique_ptr<Element>>& Elements() const { return m_elements; }
    const std::vector<Element*>& Roots() const { return m_roots; }

    Camera camera;
    MeshHolder meshHolder;
    std::vector<SoundEntry> sounds;
    std::vector<std::string> fonts;  // font names the texts may use
    bool localizationEnabled = true;

private:
    std::vector<std::unique_ptr<Element>> m_elements;  // in file order, parents before children
    std::vector<Element*> m_roots;
    std::unordered_map<std::string, Element*> m_byName;
};

}  // namespace zorblent
