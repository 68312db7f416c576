#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

// Disk work (whole-file writes, appends, flushes to the disk) done on a thread of its own, so that a frame
// never waits for the disk. One queue for the whole process: jobs run one at a time, in the order they
// were posted, whoever posted them. A job must not throw; it keeps its own outcome.
class BackgroundWriter {
public:
    static BackgroundWriter& Shared();

    // Returns the job's ticket: tickets grow in posting order.
    uint64_t Post(std::function<void()> job);
    // Returns once the job with this ticket, and so every job posted before it, has run.
    void WaitFor(uint64_t ticket);
    // Returns once every job posted so far has run.
    void Flush();
    // Whether no job was posted after this one (it may have started).
    bool IsLast(uint64_t ticket);

    BackgroundWriter() = default;
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::function<void()>> jobs_;
    uint64_t posted_ = 0, finished_ = 0;
    bool stopping_ = false;
    std::thread thread_; // started with the first job
};

} // namespace platform
