#pragma once
// For tests of readers that must never wait on a FIFO: a reader stuck in open() would hang the
// test for ever, so after a while the watchdog opens the writing end, the reader comes free, and
// the test fails on what it finds instead.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace testing_support {

// Opens a FIFO's writing end if the test has not finished by then, so that a reader stuck in
// open() comes free and the test fails on what it finds rather than hanging.
class FifoWatchdog {
  public:
    explicit FifoWatchdog(std::filesystem::path fifo)
        : fifo_(std::move(fifo)), thread_([this] { watch(); }) {}
    ~FifoWatchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

  private:
    void watch() {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::seconds(10), [this] { return done_; })) return;
        ADD_FAILURE() << "a reader waited on the FIFO " << fifo_;
        int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    std::filesystem::path fifo_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace testing_support
