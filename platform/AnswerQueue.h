// Answers of the outside services, waiting for the main thread. A client never calls the game back
// inside the call that asked: it posts the answer here, and the host drains the queue between
// frames, before Tick, so every answer runs where a button handler would.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace zorblent {

class AnswerQueue {
public:
    void Post(std::function<void()> answer) { m_waiting.push_back(std::move(answer)); }

    // Runs the answers posted before this call, in order; answers they post wait for the next drain.
    // Returns how many ran.
    int Drain() {
        if (m_waiting.empty()) return 0;
        m_running.swap(m_waiting);
        for (auto& answer : m_running) answer();
        const int count = static_cast<int>(m_running.size());
        m_running.clear();
        return count;
    }
    bool Empty() const { return m_waiting.empty(); }

private:
    std::vector<std::function<void()>> m_waiting;
    std::vector<std::function<void()>> m_running;
};

}  // namespace zorblent
