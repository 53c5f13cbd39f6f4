/*
 * Checks that QtGuiPoster runs posted functions only when the event loop processes events, always
 * on the test's own thread and in each poster thread's post order, and that a poster destroyed
 * with queued work runs none of it.
 */
#include "platform/qt/qt_gui_poster.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <thread>
#include <vector>

namespace {

// Runs the event loop until `done` holds or five seconds pass.
bool processEventsUntil(const std::function<bool()>& done) {
    // Polls in 20 ms slices so the five-second limit is checked between batches; the last call of
    // done tells success apart from timing out.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

}  // namespace

TEST(QtGuiPoster, WorkFromReaderThreadsRunsInOrderOnTheGuiThread) {
    QtGuiPoster poster;
    QThread* const gui = QThread::currentThread();
    std::vector<int> ran;  // touched only on the GUI thread
    // Atomic because a function run on the wrong thread would write it from there; ran needs no
    // lock only while every function runs on the GUI thread.
    std::atomic<bool> wrongThread{false};
    constexpr int kPerThread = 200;
    auto reader = [&](int base) {
        for (int i = 0; i < kPerThread; ++i)
            poster.Post([&, value = base + i] {
                if (QThread::currentThread() != gui) wrongThread = true;
                ran.push_back(value);
            });
    };
    std::thread first(reader, 0);
    // Bases keep the two threads apart: the first posts 0 to 199, the second 1000 to 1199.
    std::thread second(reader, 1000);
    first.join();
    second.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the event loop does";

    ASSERT_TRUE(processEventsUntil([&] { return ran.size() == 2 * kPerThread; })) << ran.size();
    EXPECT_FALSE(wrongThread);
    // Each thread's work runs in the order it was posted.
    std::vector<int> fromFirst, fromSecond;
    // Splits the interleaved results by base, since any value below 1000 came from the first
    // thread.
    for (int v : ran) (v < 1000 ? fromFirst : fromSecond).push_back(v);
    for (int i = 0; i < kPerThread; ++i) {
        EXPECT_EQ(fromFirst[i], i);
        EXPECT_EQ(fromSecond[i], 1000 + i);
    }
}

TEST(QtGuiPoster, PostOnTheGuiThreadRunsLaterAndDestroyedPosterDropsItsQueue) {
    int ran = 0;
    {
        QtGuiPoster poster;
        poster.Post([&] { ++ran; });
        EXPECT_EQ(ran, 0);
        ASSERT_TRUE(processEventsUntil([&] { return ran == 1; }));
        std::thread([&] { poster.Post([&] { ran += 10; }); }).join();
        poster.Post({});  // an empty function is ignored
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 1);
}
