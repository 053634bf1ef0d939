#pragma once
// One thread that decodes downloaded pictures away from the frame loop. The main loop hands jobs
// over and collects what finished; the thread only decodes. It starts with the first job, and its
// owner's end waits for the job under way (a decode cannot be stopped halfway), so the thread
// never outlives the worker; jobs still queued are dropped.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/picture.hpp"

namespace engine {

class PictureWorker {
  public:
    struct Finished {
        std::uint64_t job = 0;
        std::optional<Picture> picture;  // nothing when the decoder refused, with why in error
        std::string error;
    };

    PictureWorker() = default;
    PictureWorker(const PictureWorker&) = delete;
    PictureWorker& operator=(const PictureWorker&) = delete;
    ~PictureWorker();

    void submit(std::uint64_t job, std::shared_ptr<const PictureDecoder> decoder,
                std::string bytes);
    // Takes a job off the queue if it has not started; one under way runs to its end and is
    // collected like any other, for the owner to throw away.
    void drop(std::uint64_t job);
    // The jobs finished since the last call, in the order they finished. Never waits for one.
    std::vector<Finished> collect();
    // Jobs queued or under way.
    std::size_t jobs() const;

  private:
    struct Job {
        std::uint64_t id = 0;
        std::shared_ptr<const PictureDecoder> decoder;
        std::string bytes;
    };
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<Finished> finished_;
    bool decoding_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts after everything it uses exists
};

}  // namespace engine
