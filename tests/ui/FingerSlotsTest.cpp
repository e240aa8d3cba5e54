/*
 * Checks that FingerSlots gives arbitrary finger ids, negative ones included, small numbers from 1
 * up to its capacity, and answers -1 for a finger that holds none.
 */
#include <gtest/gtest.h>

#include "engine/input/FingerSlots.h"

namespace zorblent {
namespace {

TEST(FingerSlotsTest, AFingerKeepsItsNumberUntilLiftedAndFreesItThen) {
    FingerSlots slots(2);
    EXPECT_EQ(slots.Down(1001), 1);
    EXPECT_EQ(slots.Down(-7), 2);
    EXPECT_EQ(slots.Down(1001), 1) << "a repeated down keeps the number";
    EXPECT_EQ(slots.Held(-7), 2);
    EXPECT_EQ(slots.Down(5), -1) << "no number is left";
    EXPECT_EQ(slots.Up(5), -1) << "so that finger is not followed, and its up frees nothing";
    EXPECT_EQ(slots.Held(-7), 2);
    EXPECT_EQ(slots.Up(1001), 1);
    EXPECT_EQ(slots.Held(1001), -1);
    EXPECT_EQ(slots.Down(5), 1) << "the freed number is taken again";
    // Drops both held fingers without an Up, so numbering starts at 1 again.
    slots.Clear();
    EXPECT_EQ(slots.Held(5), -1);
    EXPECT_EQ(slots.Held(-7), -1);
    EXPECT_EQ(slots.Down(9), 1);
}

}  // namespace
}  // namespace zorblent
