// The replay checkers' queue is bounded: with every worker busy and the queue full, a report is
// turned away at once (the API answers 503 with Retry-After) rather than waiting in memory.
#include <gtest/gtest.h>

#include <future>

#include "server/base/WorkPool.h"

namespace zorblent::server {
namespace {

TEST(ReplayPoolTest, AFullQueueRefusesAtOnceAndTakesWorkAgainOnceItDrains) {
    WorkPool queue(1, 1);
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    ASSERT_TRUE(queue.TryPost([&] {
        started.set_value();
        released.wait();
    }));
    started.get_future().wait();  // the one worker is busy
    std::promise<void> secondRan;
    ASSERT_TRUE(queue.TryPost([&] { secondRan.set_value(); }));  // waits in the one place
    EXPECT_FALSE(queue.TryPost([] { ADD_FAILURE() << "a refused task ran"; }));

    release.set_value();
    secondRan.get_future().wait();
    std::promise<void> thirdRan;
    EXPECT_TRUE(queue.TryPost([&] { thirdRan.set_value(); }));
    thirdRan.get_future().wait();
    queue.Shutdown();
    EXPECT_FALSE(queue.TryPost([] {})) << "a stopped queue takes nothing";
}

}  // namespace
}  // namespace zorblent::server
