// Pointers on the interface: which button a press lands on, its click when the press is released
// over the same button (as people expect: sliding off a button cancels it), and the colour each
// button shows for its state (normal, highlighted under the mouse, pressed, disabled), faded over
// the button's fade time. Every finger (the mouse is finger 0) presses on its own.
//
// Hit testing walks the interface exactly as it is drawn: the topmost shown element with an
// interactable button whose rectangle holds the point, by the same geometry the renderer uses.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Layout.h"
#include "platform/Scene.h"

namespace zorblent {

class UiPointer {
public:
    static constexpr int kMaxFingers = 11;  // the mouse and ten touches

    // Prepares a colour state for every button of the scene (nothing is allocated afterwards).
    void Attach(const Scene& scene);

    // Events, in screen pixels from the bottom left. A release can produce a click; read them with
    // TakeClicks and call their handlers between frames.
    void Press(int finger, Vec2 point, const Scene& scene, const CanvasMetrics& canvas);
    void Move(int finger, Vec2 point);
    void Release(int finger, Vec2 point, const Scene& scene, const CanvasMetrics& canvas);
    void Cancel(int finger);
    void CancelAll();
    // Where the mouse rests without a press (for the highlighted colour); `inside` false when it left.
    void Hover(Vec2 point, bool inside);

    // The buttons clicked since the last call, in order (each element's onClick names its handler).
    std::span<const Element* const> TakeClicks();

    // Advances the colour fades by real seconds; call once per frame before drawing.
    void Update(float unscaledDelta, const Scene& scene, const CanvasMetrics& canvas);
    // The colour a button's image (or its text, without an image) is multiplied by; white for an
    // element without a button.
    Color Tint(const Element& element) const;

    // The topmost shown element with an interactable button under the point; null when none.
    static const Element* ButtonAt(Vec2 point, const Scene& scene, const CanvasMetrics& canvas);

private:
    struct Finger {
        const Element* pressed = nullptr;
        Vec2 point;
        bool down = false;
    };
    struct Look {
        Color current;
        Color from;
        Color target;
        float elapsed = 0.0f;
        bool started = false;
    };
    static int Slot(int finger);
    Color TargetColor(const Element& e) const;

    std::array<Finger, kMaxFingers> m_fingers{};
    Vec2 m_hover;
    bool m_hoverInside = false;
    // Found once per Update: the button under the resting mouse, and those held under a finger.
    const Element* m_hovered = nullptr;
    std::array<const Element*, kMaxFingers> m_held{};
    std::unordered_map<const Element*, Look> m_looks;
    std::vector<const Element*> m_clicks;
    std::vector<const Element*> m_clicksTaken;
};

}  // namespace zorblent
