// The window's touch ids for fingers: distinct, never the mouse's, the lowest free one, and free again
// only after the frame the finger went up in.
#include <gtest/gtest.h>

#include <set>

#include "platform/viewer/FingerIds.h"

namespace {

using platform::FingerIds;

TEST(FingerIds, FingersHoldDistinctIdsThatAreNeverTheMouses) {
    // Finger numbers that agree in their last three digits, a negative one, and one finger number on two
    // devices.
    const std::pair<int64_t, int64_t> fingers[] = {{1, 0},   {1, 1000},      {1, 2000}, {1, -1},
                                                   {1, 999}, {1, INT64_MAX}, {2, 0},    {1, INT64_MIN}};
    FingerIds ids;
    std::set<int> seen;
    for (const auto& [device, finger] : fingers) {
        const int id = ids.Down(device, finger);
        EXPECT_NE(id, FingerIds::kMouse);
        EXPECT_TRUE(seen.insert(id).second) << device << " " << finger << " shares " << id;
        EXPECT_EQ(ids.Find(device, finger), id);
        EXPECT_EQ(ids.Down(device, finger), id) << "a repeated down keeps the id";
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8})); // the lowest free ids, as a phone gives them
    EXPECT_EQ(ids.held(), 8u);
}

TEST(FingerIds, AnIdComesFreeAfterTheFrameItsFingerWentUpIn) {
    FingerIds ids;
    EXPECT_EQ(ids.Down(1, 70), 1);
    EXPECT_EQ(ids.Down(1, 71), 2);
    EXPECT_EQ(ids.Down(1, 72), 3);
    EXPECT_EQ(ids.Up(1, 71), 2);
    EXPECT_FALSE(ids.Find(1, 71));
    EXPECT_FALSE(ids.Up(1, 71)) << "up twice";
    // In the same frame a new finger must not begin under the id whose end that frame reports.
    EXPECT_EQ(ids.Down(1, 73), 4);
    ids.EndFrame();
    EXPECT_EQ(ids.Down(1, 71), 2);
    EXPECT_EQ(ids.Down(1, 74), 5);
    EXPECT_EQ(ids.held(), 5u);
}

TEST(FingerIds, AFingerNeverSeenDownHasNoId) {
    FingerIds ids;
    EXPECT_FALSE(ids.Find(1, 5));
    EXPECT_FALSE(ids.Up(1, 5));
    ids.EndFrame();
    EXPECT_EQ(ids.Down(1, 5), 1);
    EXPECT_FALSE(ids.Find(2, 5)) << "the same finger number on another device is another finger";
}

} // namespace
