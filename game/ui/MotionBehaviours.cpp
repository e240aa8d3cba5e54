/*
 * Moves, turns, hides and re-presses scene elements from one flat list holding the state of each
 * attached behaviour. Attach fills the list; NoticeShown and Tick compare every element with the
 * last look and restart what was shown since, and Tick then steps the visible ones. Press events
 * only record the hold and its time, which a later Tick turns into submits.
 */
#include "game/ui/MotionBehaviours.h"

#include <algorithm>
#include <cmath>

namespace zorblent {

namespace {

float SquaredDistance(Vec3 a, Vec3 b) {
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return x * x + y * y + z * z;
}

// Whether the element is shown, and a count that grows whenever it or a parent is shown again.
struct Showing {
    bool shown = true;
    std::uint32_t activations = 0;
};

// The walk goes on past a hidden parent, since the total must include every count up to the root.
// Stopping early would change the total on a mere hide.
Showing Look(const Element& element) {
    Showing s;
    for (const Element* e = &element; e != nullptr; e = e->parent) {
        s.shown = s.shown && e->ActiveSelf();
        s.activations += e->Activations();
    }
    return s;
}

}  // namespace

void MotionBehaviours::Attach(Scene& scene) {
    m_running.clear();
    for (const auto& element : scene.Elements()) {
        for (const BehaviourPart& part : element->behaviours) {
            Running r;
            // The pointer is borrowed, so the elements must outlive this list or be followed by a
            // new Attach. wasShown is still false, so the first look starts whatever is already
            // visible.
            r.element = element.get();
            r.part = part;
            r.origin = element->localPosition;
            m_running.push_back(r);
        }
    }
}

void MotionBehaviours::OnShown(Running& r, float frameClock) {
    Element& e = *r.element;
    switch (r.part.kind) {
        case BehaviourKind::AutoDisable:
            r.hideAt = frameClock + r.part.disableAfterSeconds;
            break;
        case BehaviourKind::UITransition:
            e.localPosition = r.origin + r.part.transitionOffset;
            break;
        case BehaviourKind::UIWalker:
            r.startTime = frameClock;
            e.localPosition = r.origin;
            break;
        default:
            break;
    }
}

void MotionBehaviours::Step(Running& r, const BehaviourClock& clock, ButtonSubmitter& submitter) {
    Element& e = *r.element;
    const BehaviourPart& p = r.part;
    switch (p.kind) {
        case BehaviourKind::AutoDisable:
            if (clock.frameClock >= r.hideAt) e.SetActive(false);
            break;
        case BehaviourKind::ButtonRepeater:
            // The next repeat is due one interval after this one; at most one repeat a frame.
            if (r.held && clock.realTime - r.lastTrigger >= static_cast<double>(p.repeatDelay)) {
                // With a delay of 0.5 s and an interval of 0.1 s the mark is set 0.4 s back, so
                // the test above passes again in 0.1 s.
                r.lastTrigger = clock.realTime - static_cast<double>(p.repeatDelay - p.repeatRetriggerInterval);
                if (e.button) submitter.Submit(e);
            }
            break;
        case BehaviourKind::UISpinner:
            e.localEulerDegrees = {e.localEulerDegrees.x, e.localEulerDegrees.y, clock.frameClock * p.degreesPerSecond};
            break;
        case BehaviourKind::UITransition: {
            if (e.localPosition == r.origin) break;
            // The clamp stops a long frame from overshooting: at rate 5, a 0.02 s frame covers a
            // tenth of the way left, and 0.2 s or more covers it all.
            const float f = std::clamp(clock.deltaTime * p.transitionRate, 0.0f, 1.0f);
            e.localPosition = e.localPosition + (r.origin - e.localPosition) * f;
            if (SquaredDistance(e.localPosition, r.origin) < 1.0f) e.localPosition = r.origin;
            break;
        }
        case BehaviourKind::UIWalker: {
            // The offset is per second: with a duration of 2, a walk started at 10 is one offset
            // out at clock 13 and back at origin at 14. fmod keeps the dividend's sign, hence the
            // correction below.
            const float along = std::fmod(clock.frameClock - r.startTime, p.localPositionOffsetDuration);
            e.localPosition =
                r.origin + p.localPositionOffset * (along < 0.0f ? along + p.localPositionOffsetDuration : along);
            break;
        }
        case BehaviourKind::UIWobble:
            e.localEulerDegrees = {0.0f, 0.0f, p.rotationScale * std::sin(p.timeScale * clock.frameClock)};
            break;
    }
}

bool MotionBehaviours::Notice(Running& r, float frameClock) {
    const Showing now = Look(*r.element);
    if (now.shown && (!r.wasShown || now.activations != r.activations)) OnShown(r, frameClock);
    r.wasShown = now.shown;
    r.activations = now.activations;
    return now.shown;
}

void MotionBehaviours::NoticeShown(float frameClock) {
    for (Running& r : m_running) Notice(r, frameClock);
}

void MotionBehaviours::Tick(const BehaviourClock& clock, ButtonSubmitter& submitter) {
    for (Running& r : m_running) {
        // Notice runs before Step so that a newly shown element is stepped with its fresh hideAt
        // or startTime.
        const bool shown = Notice(r, clock.frameClock);
        // A hidden button cannot be held: one shown again does not repeat a press from before.
        if (!shown) r.held = false;
        if (shown) Step(r, clock, submitter);
        // AutoDisable may have hidden its element just now (hiding leaves the count as it is).
        r.wasShown = r.element->IsShown();
    }
}

void MotionBehaviours::OnPressStart(const Element& element, double realTime) {
    for (Running& r : m_running) {
        if (r.element != &element || r.part.kind != BehaviourKind::ButtonRepeater) continue;
        r.held = true;
        // Counting from the press makes the first repeat wait the whole repeatDelay.
        r.lastTrigger = realTime;
    }
}

void MotionBehaviours::OnPressEnd(const Element& element) {
    for (Running& r : m_running) {
        if (r.element != &element || r.part.kind != BehaviourKind::ButtonRepeater) continue;
        r.held = false;
        r.lastTrigger = 0.0;
    }
}

}  // namespace zorblent
