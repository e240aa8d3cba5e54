#include "game/Scheduler.h"

#include "game/Game.h"

namespace zorblent {

bool Scheduler::Add(const Wait& wait) {
    for (Wait& slot : m_waits) {
        if (!slot.used) {
            slot = wait;
            slot.used = true;
            return true;
        }
    }
    return false;
}

bool Scheduler::After(float frameClock, float seconds, Step step, int argument) {
    return Add({step, argument, frameClock + seconds, false, true});
}

bool Scheduler::AtEndOfFrame(Step step, int argument) {
    return Add({step, argument, 0.0f, true, true});
}

void Scheduler::RunDue(Game& game, float frameClock) {
    for (Wait& slot : m_waits) {
        if (slot.used && !slot.endOfFrame && frameClock >= slot.dueTime) {
            const Wait fired = slot;
            slot.used = false;
            (game.*fired.step)(fired.argument);
        }
    }
}

void Scheduler::RunEndOfFrame(Game& game) {
    // Only the waits present when the frame ended fire now; a wait added by one of them waits for
    // the next frame's end, as "wait for the end of the frame" three times in a row needs.
    std::array<bool, kCapacity> due{};
    for (int i = 0; i < kCapacity; ++i)
        due[static_cast<std::size_t>(i)] =
            m_waits[static_cast<std::size_t>(i)].used && m_waits[static_cast<std::size_t>(i)].endOfFrame;
    for (int i = 0; i < kCapacity; ++i) {
        Wait& slot = m_waits[static_cast<std::size_t>(i)];
        if (!due[static_cast<std::size_t>(i)]) continue;
        const Wait fired = slot;
        slot.used = false;
        (game.*fired.step)(fired.argument);
    }
}

void Scheduler::Clear() {
    for (Wait& slot : m_waits) slot.used = false;
}

int Scheduler::Pending() const {
    int n = 0;
    for (const Wait& slot : m_waits) n += slot.used ? 1 : 0;
    return n;
}

}  // namespace zorblent
