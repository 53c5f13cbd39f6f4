#include "platform/gui_post.h"

#include <utility>

void ManualGuiPoster::Post(std::function<void()> work) {
    const std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

size_t ManualGuiPoster::RunPending() {
    std::deque<std::function<void()>> batch;
    {
        const std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    // Run without the lock, so that the work may post again.
    for (auto& work : batch)
        if (work) work();
    return batch.size();
}

size_t ManualGuiPoster::Pending() const {
    const std::lock_guard lock(mutex_);
    return queue_.size();
}
