#pragma once
// Handing work to the user-interface thread. A reader thread (serial port,
// USB) never touches a document or a widget itself: it posts a function that
// the user-interface thread runs later, in the order posted.

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

class GuiPoster {
public:
    virtual ~GuiPoster() = default;
    // Queues `work` for the user-interface thread and returns at once. Safe to
    // call from any thread, the user-interface thread included (the work then
    // runs after the current event, never inside this call).
    virtual void Post(std::function<void()> work) = 0;
};

// A poster whose queue runs when asked: tests and the command-line tool play
// the user-interface thread by calling RunPending.
class ManualGuiPoster final : public GuiPoster {
public:
    void Post(std::function<void()> work) override;
    // Runs the work queued before this call, in order, on the calling thread;
    // work posted meanwhile waits for the next call. Returns how many ran.
    size_t RunPending();
    size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};
