/*
 * Turns finger and mouse events into button clicks and a fading colour per button. Press and
 * Release hit-test at the moment of the event, and a click waits in m_clicks until TakeClicks
 * fetches it. Update settles which buttons are held or hovered and then moves the colours, which
 * Tint hands to the drawing. Attach comes first, since only the buttons it registers fade.
 * Elements are held as plain pointers, so the scene must outlive their use here.
 */
#include "engine/render/UiPointer.h"

#include <algorithm>

#include "platform/UiTree.h"

namespace zorblent {

namespace {

// Only the upper end is clamped: 0.8 times a multiplier of 1.5 gives 1.2 and is stored as 1.
Color Scaled(Color c, float multiplier) {
    return {std::min(c.r * multiplier, 1.0f), std::min(c.g * multiplier, 1.0f), std::min(c.b * multiplier, 1.0f),
            std::min(c.a * multiplier, 1.0f)};
}

}  // namespace

void UiPointer::Attach(const Scene& scene) {
    m_looks.clear();
    std::size_t buttons = 0;
    for (const auto& e : scene.Elements()) buttons += e->button ? 1u : 0u;
    m_looks.reserve(buttons);
    for (const auto& e : scene.Elements()) {
        if (e->button) m_looks.emplace(e.get(), Look{});
    }
    m_clicks.reserve(64);
    m_clicksTaken.reserve(64);
}

int UiPointer::Slot(int finger) {
    return finger >= 0 && finger < kMaxFingers ? finger : -1;
}

const Element* UiPointer::ButtonAt(Vec2 point, const Scene& scene, const CanvasMetrics& canvas) {
    const Element* hit = nullptr;
    ForEachShownElement(scene, canvas, [&](const Element& e, const ElementGeometry& g) {
        // Later elements are drawn over earlier ones, so the last match wins. A button that is not
        // interactable is passed over and leaves an earlier match beneath it standing.
        if (e.button && e.button->interactable && GeometryContainsScreenPoint(g, point)) hit = &e;
    });
    return hit;
}

void UiPointer::Press(int finger, Vec2 point, const Scene& scene, const CanvasMetrics& canvas) {
    const int slot = Slot(finger);
    if (slot < 0) return;
    Finger& f = m_fingers[static_cast<std::size_t>(slot)];
    f.down = true;
    f.point = point;
    f.pressed = ButtonAt(point, scene, canvas);
}

void UiPointer::Move(int finger, Vec2 point) {
    const int slot = Slot(finger);
    if (slot >= 0) m_fingers[static_cast<std::size_t>(slot)].point = point;
}

void UiPointer::Release(int finger, Vec2 point, const Scene& scene, const CanvasMetrics& canvas) {
    const int slot = Slot(finger);
    if (slot < 0) return;
    Finger& f = m_fingers[static_cast<std::size_t>(slot)];
    // The hit test runs again at the release point, so a button that was hidden or disabled during
    // the press gives no click.
    if (f.down && f.pressed != nullptr && ButtonAt(point, scene, canvas) == f.pressed) m_clicks.push_back(f.pressed);
    f = Finger{};
}

void UiPointer::Cancel(int finger) {
    const int slot = Slot(finger);
    if (slot >= 0) m_fingers[static_cast<std::size_t>(slot)] = Finger{};
}

void UiPointer::CancelAll() {
    m_fingers.fill(Finger{});
    m_hoverInside = false;
}

void UiPointer::Hover(Vec2 point, bool inside) {
    m_hover = point;
    m_hoverInside = inside;
}

std::span<const Element* const> UiPointer::TakeClicks() {
    // The copy lets handlers run over the returned span while new releases collect in m_clicks.
    // The span holds until the next call.
    m_clicksTaken.assign(m_clicks.begin(), m_clicks.end());
    m_clicks.clear();
    return {m_clicksTaken.data(), m_clicksTaken.size()};
}

Color UiPointer::TargetColor(const Element& e) const {
    const ButtonPart& b = *e.button;
    Color c = b.colors.normal;
    // Disabled outranks pressed, and pressed outranks highlighted.
    if (!b.interactable) {
        c = b.colors.disabled;
    } else if (std::find(m_held.begin(), m_held.end(), &e) != m_held.end()) {
        c = b.colors.pressed;
    } else if (m_hovered == &e) {
        c = b.colors.highlighted;
    }
    return Scaled(c, b.colors.colorMultiplier);
}

void UiPointer::Update(float unscaledDelta, const Scene& scene, const CanvasMetrics& canvas) {
    bool anyDown = false;
    for (std::size_t i = 0; i < m_fingers.size(); ++i) {
        const Finger& f = m_fingers[i];
        anyDown = anyDown || f.down;
        // A press shows while its finger stays over the button it began on.
        m_held[i] =
            f.down && f.pressed != nullptr && ButtonAt(f.point, scene, canvas) == f.pressed ? f.pressed : nullptr;
    }
    // One finger down anywhere, even beside the buttons, suspends the highlight.
    m_hovered = m_hoverInside && !anyDown ? ButtonAt(m_hover, scene, canvas) : nullptr;
    for (auto& [element, look] : m_looks) {
        const Color target = TargetColor(*element);
        const float fade = element->button->colors.fadeDuration;
        if (!look.started) {
            // The first colour appears at once: both ends of the fade are the target and its time
            // counts as already spent.
            look = {target, target, target, fade, true};
        } else if (!(target == look.target)) {
            // A change in mid-fade starts from the colour now showing, so there is no jump. With a
            // fade of 0.1 s and a frame of 0.02 s, this same frame already shows a fifth of the
            // way.
            look.from = look.current;
            look.target = target;
            look.elapsed = 0.0f;
        }
        look.elapsed += unscaledDelta;
        look.current = fade > 0.0f ? Lerp(look.from, look.target, look.elapsed / fade) : look.target;
    }
}

Color UiPointer::Tint(const Element& element) const {
    const auto it = m_looks.find(&element);
    if (it == m_looks.end()) return Color::White();
    // Before the first Update there is no faded colour yet, so the target is shown directly.
    return it->second.started ? it->second.current : TargetColor(element);
}

}  // namespace zorblent
