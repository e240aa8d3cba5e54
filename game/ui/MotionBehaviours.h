// The interface's motion behaviours, attached to elements by the scene: an element that hides
// itself a while after being shown (AutoDisable), a button that repeats while held
// (ButtonRepeater), one that spins (UISpinner), slides into place when shown (UITransition),
// walks back and forth (UIWalker) or wobbles (UIWobble). Each reads only its own settings of the
// element's BehaviourPart, whose defaults apply where the scene sets nothing.
//
// They keep to three clocks: the frame clock and its delta, which stand still while the game is
// paused (so a paused game stops every wait, spin, slide, walk and wobble), and real time, which
// never stops (so a held button repeats through a pause).
//
// A behaviour starts over when its element is shown, at the frame clock of that moment: an element
// shown between two frames (by a press, an answer, the end of a frame) starts at the clock of the
// frame before, one shown during a frame's step at that frame's. The game looks for showings at
// both ends of its step (NoticeShown, then Tick), so either moment is seen where it happened. A
// hide and a show between two looks count as a showing; setting a shown element shown again does
// not. Nothing is allocated after Attach.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Scene.h"

namespace zorblent {

struct BehaviourClock {
    float frameClock = 0.0f;  // seconds since start, scaled by the time scale
    float deltaTime = 0.0f;   // of the frame clock
    // Seconds since start-up, never scaled; double, so a repeat keeps its timing however long the
    // app has run (a float has only centiseconds left after a day).
    double realTime = 0.0;
};

// What a repeating button does on each repeat: the same as activating the button.
class ButtonSubmitter {
public:
    virtual ~ButtonSubmitter() = default;
    virtual void Submit(const Element& button) = 0;
};

class MotionBehaviours {
public:
    // Finds every behaviour of the scene; positions are captured here (the resting place of a
    // transition, the start of a walk). Replaces what an earlier Attach found.
    void Attach(Scene& scene);
    // Starts over the behaviours of elements shown since the last look, as shown at `frameClock`.
    void NoticeShown(float frameClock);
    // Notices this frame's showings at its clock, then runs the behaviours of shown elements.
    void Tick(const BehaviourClock& clock, ButtonSubmitter& submitter);

    // A pointer went down or up on an element: its repeaters hold or let go.
    void OnPressStart(const Element& element, double realTime);
    void OnPressEnd(const Element& element);

    int Count() const { return static_cast<int>(m_running.size()); }

private:
    struct Running {
        Element* element = nullptr;
        BehaviourPart part;
        bool wasShown = false;
        std::uint32_t activations = 0;  // of the element and its parents, at the last look
        Vec3 origin;                    // UITransition's resting place, UIWalker's start
        float hideAt = 0.0f;            // AutoDisable, frame clock
        float startTime = 0.0f;         // UIWalker, frame clock when shown
        bool held = false;              // ButtonRepeater
        double lastTrigger = 0.0;       // ButtonRepeater, real time
    };
    // Starts the behaviour over if its element was shown since the last look; true when shown.
    static bool Notice(Running& r, float frameClock);
    static void OnShown(Running& r, float frameClock);
    static void Step(Running& r, const BehaviourClock& clock, ButtonSubmitter& submitter);

    std::vector<Running> m_running;
};

}  // namespace zorblent
