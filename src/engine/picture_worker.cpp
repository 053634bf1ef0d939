/*
 * Decodes pictures one at a time on a single background thread, started by the first submit. Jobs
 * pass from queue_ through run to finished_, where collect takes them; mutex_ guards both lists
 * and the flags.
 */
#include "engine/picture_worker.hpp"

#include <algorithm>

namespace engine {

// Waiting jobs are discarded, but one being decoded is finished before the join returns. The lock
// is released first because run needs it to end.
PictureWorker::~PictureWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void PictureWorker::submit(std::uint64_t job, std::shared_ptr<const PictureDecoder> decoder,
                           std::string bytes) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(Job{job, std::move(decoder), std::move(bytes)});
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

// Reaches only waiting jobs; one already decoding still turns up in collect.
void PictureWorker::drop(std::uint64_t job) {
    std::lock_guard lock(mutex_);
    std::erase_if(queue_, [job](const Job& j) { return j.id == job; });
}

std::vector<PictureWorker::Finished> PictureWorker::collect() {
    std::vector<Finished> out;
    std::lock_guard lock(mutex_);
    out.swap(finished_);
    return out;
}

std::size_t PictureWorker::jobs() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + (decoding_ ? 1 : 0);
}

void PictureWorker::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        decoding_ = true;
        // Decoding runs unlocked so that submit and collect need not wait for it.
        lock.unlock();
        Finished done;
        done.job = job.id;
        done.picture = decodeCaught(*job.decoder, job.bytes, done.error);
        job.decoder->threadDone();
        // The file's bytes go here, on this thread, rather than when the job is collected.
        job = Job{};
        lock.lock();
        // Changed under the same lock as finished_, so a job is never missing from both jobs and
        // collect.
        decoding_ = false;
        finished_.push_back(std::move(done));
    }
}

}  // namespace engine
