#include "engine/services/OfflineGameServices.h"

namespace zorblent {

void OfflineGameServices::Authenticate(std::function<void(bool success)> done) {
    m_pending.push_back(std::move(done));
}

void OfflineGameServices::AnswerPending(const std::function<void(bool success)>& beforeEach) {
    if (m_pending.empty()) return;  // every frame: nothing made, nothing allocated
    // A sign-in asked for by an answer waits for the next call, so a game that asks again at
    // once cannot keep the host here.
    std::deque<std::function<void(bool)>> answering;
    answering.swap(m_pending);
    for (auto& done : answering) {
        if (beforeEach) beforeEach(false);
        if (done) done(false);
    }
}

}  // namespace zorblent
