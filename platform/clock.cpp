/*
 * Gives wall-clock seconds and monotonic milliseconds from std::chrono, and a test clock whose
 * time only moves in Advance. ManualClock keeps timers in a map ordered by due time and then id.
 */
#include "platform/clock.h"

#include <chrono>

int64_t SystemClock::Now() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::MonotonicMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void ManualClock::Advance(int64_t ms) {
    const int64_t end = nowMs_ + ms;
    // begin() is read again on each pass, so a timer that a callback starts and that falls due
    // before end also fires. Equal due times fire in start order.
    while (!timers_.empty() && timers_.begin()->first.first <= end) {
        auto it = timers_.begin();
        nowMs_ = it->first.first;
        // Taken out before the call, so a callback can cancel timers or start new ones without
        // touching its own entry.
        auto callback = std::move(it->second);
        timers_.erase(it);
        callback();
    }
    nowMs_ = end;
}

int ManualClock::StartSingleShot(int ms, std::function<void()> callback) {
    const int id = nextId_++;
    timers_.emplace(std::make_pair(nowMs_ + ms, id), std::move(callback));
    return id;
}

void ManualClock::Cancel(int id) {
    // The map is ordered by due time, so finding an id needs a scan; an unknown id is ignored.
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->first.second == id) {
            timers_.erase(it);
            return;
        }
    }
}

const Clock& SystemTime() {
    static const SystemClock clock;
    return clock;
}
