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
// Attach finds them once; every frame Tick first starts over the behaviours of elements shown
// since the last frame (the moment of being shown), then runs those of shown elements. Nothing is
// allocated after Attach.
#pragma once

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
        Vec3 origin;               // UITransition's resting place, UIWalker's start
        float hideAt = 0.0f;       // AutoDisable, frame clock
        float startTime = 0.0f;    // UIWalker, frame clock when shown
        bool held = false;         // ButtonRepeater
        double lastTrigger = 0.0;  // ButtonRepeater, real time
    };
    static void OnShown(Running& r, const BehaviourClock& clock);
    static void Step(Running& r, const BehaviourClock& clock, ButtonSubmitter& submitter);

    std::vector<Running> m_running;
};

}  // namespace zorblent
