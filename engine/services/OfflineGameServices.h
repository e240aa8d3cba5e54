// The game-services client of a machine with no services to reach: a sign-in is never granted.
// Its answer is not given inside Authenticate (the game may be in the middle of a frame or a
// button's handler) but when the host calls AnswerPending between frames, as a real client's
// answers arrive.
#pragma once

#include <deque>
#include <functional>

#include "platform/Services.h"

namespace zorblent {

class OfflineGameServices : public GameServices {
public:
    void Activate(bool) override {}
    void Authenticate(std::function<void(bool success)> done) override;
    bool IsAuthenticated() const override { return false; }

    // Answers every sign-in asked for before this call (those asked for while answering wait for
    // the next).
    // `beforeEach` hears each answer before the game does (a recording notes it there).
    void AnswerPending(const std::function<void(bool success)>& beforeEach = {});

private:
    std::deque<std::function<void(bool)>> m_pending;
};

}  // namespace zorblent
