/*
 * Runs posted jobs in order on one thread. Post numbers them with posted_ and Run counts them off
 * in finished_, so ticket N is done once finished_ reaches N; waiting is a comparison of the two
 * under mutex_.
 */
#include "platform/storage/BackgroundWriter.h"

namespace platform {

BackgroundWriter& BackgroundWriter::Shared() {
    static BackgroundWriter writer;
    return writer;
}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join(); // runs what is still queued first
}

uint64_t BackgroundWriter::Post(std::function<void()> job) {
    uint64_t ticket;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        ticket = ++posted_;
        // Checked under the lock, so two first posts can't both start a thread.
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
    return ticket;
}

void BackgroundWriter::WaitFor(uint64_t ticket) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return finished_ >= ticket; });
}

void BackgroundWriter::Flush() {
    std::unique_lock lock(mutex_);
    // Fixed before waiting: jobs posted meanwhile don't prolong the flush.
    const uint64_t last = posted_;
    done_.wait(lock, [&] { return finished_ >= last; });
}

bool BackgroundWriter::IsLast(uint64_t ticket) {
    std::lock_guard lock(mutex_);
    return ticket == posted_;
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return; // stopping, with nothing left
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // Released during the job, so that Post doesn't wait for the disk.
        lock.unlock();
        job();
        lock.lock();
        ++finished_;
        done_.notify_all();
    }
}

} // namespace platform
