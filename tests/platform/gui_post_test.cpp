/*
 * Checks that ManualGuiPoster queues work posted from another thread and runs it only on
 * RunPending, in posting order. RunPending returns how many items ran, and work posted during a
 * run waits for the next call.
 */
#include "platform/gui_post.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(ManualGuiPoster, RunsWhatWasQueuedBeforeInOrder) {
    ManualGuiPoster poster;
    std::vector<int> ran;
    std::thread reader([&] {
        for (int i = 0; i < 100; ++i) poster.Post([&ran, i] { ran.push_back(i); });
    });
    reader.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(poster.Pending(), 100u);

    // Work that posts more leaves it for the next round.
    poster.Post([&] { poster.Post([&ran] { ran.push_back(-1); }); });
    EXPECT_EQ(poster.RunPending(), 101u);
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], i);
    EXPECT_EQ(poster.RunPending(), 1u);
    EXPECT_EQ(ran.back(), -1);
    EXPECT_EQ(poster.RunPending(), 0u);
}
