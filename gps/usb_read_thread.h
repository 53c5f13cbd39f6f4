#pragma once
// The read thread of a Garmin USB receiver: it reads packets from the port
// into a queue guarded by one lock and tells the user-interface thread
// through the poster, which then empties the queue. The thread never touches
// a document or a widget. It is stopped and joined before it is destroyed,
// so it never outlives the port it reads.

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "gps/ser_com.h"
#include "platform/gui_post.h"

class CUsbReadThread {
public:
    // `notify` runs on the user-interface thread after packets were queued.
    CUsbReadThread(CSerCom& port, GuiPoster& poster, std::function<void()> notify);
    ~CUsbReadThread();
    CUsbReadThread(const CUsbReadThread&) = delete;
    CUsbReadThread& operator=(const CUsbReadThread&) = delete;

    void Start();
    // Asks the thread to end and waits for it (at most one read time-out).
    void Stop();
    // 0 = interrupt pipe, 1 = bulk pipe (the receiver says when to switch).
    void SetPipe(int pipe) { pipe_ = pipe; }

    // The packets read so far, oldest first (user-interface thread).
    std::vector<std::vector<uint8_t>> TakePackets();
    // True once a read failed for another reason than a time-out; the
    // thread has ended then.
    bool Failed() const { return failed_; }

private:
    void Run();

    CSerCom& port_;
    GuiPoster& poster_;
    std::function<void()> notify_;
    std::thread thread_;
    std::atomic<bool> stop_ {false};
    std::atomic<bool> failed_ {false};
    std::atomic<int> pipe_ {0};
    std::mutex mutex_;
    std::deque<std::vector<uint8_t>> packets_;
    // Alive while this object is: posted work checks it before notifying.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
};
