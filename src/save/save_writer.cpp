#include "save/save_writer.hpp"

#include <utility>

namespace game {

SaveWriter::SaveWriter(std::filesystem::path folder, engine::safe_file::FileOps ops, bool readOnly,
                       bool threaded)
    : store_(std::move(folder), std::move(ops), readOnly) {
    if (threaded) thread_ = std::thread([this] { run(); });
}

SaveWriter::~SaveWriter() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SaveWriter::write(nlohmann::json world) {
    if (!thread_.joinable()) {
        // No thread to hand it to: written in the frame (a small world takes well under 2 ms).
        writeOne(world);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        queued_ = std::move(world);
    }
    wake_.notify_all();
}

void SaveWriter::flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !queued_ && !busy_; });
}

SaveWriter::Outcome SaveWriter::takeOutcome() {
    std::lock_guard lock(mutex_);
    return std::exchange(outcome_, Outcome{});
}

WorldStore::Loaded SaveWriter::load() {
    flush();
    std::lock_guard files(storeMutex_);
    return store_.load();
}

bool SaveWriter::keepsFile() {
    // Without the files' lock, which a write under way holds through its flush: what is read
    // here only changes in load and reject, on this same thread.
    return store_.keepsFile();
}

bool SaveWriter::erase() {
    {
        std::unique_lock lock(mutex_);
        queued_.reset();
        idle_.wait(lock, [this] { return !busy_; });
        outcome_ = {};
    }
    std::lock_guard files(storeMutex_);
    return store_.erase();
}

bool SaveWriter::exists() {
    flush();
    std::lock_guard files(storeMutex_);
    return store_.exists();
}

void SaveWriter::reject(const std::string& why, std::string& note) {
    {
        std::unique_lock lock(mutex_);
        queued_.reset();
        idle_.wait(lock, [this] { return !busy_; });
    }
    std::lock_guard files(storeMutex_);
    if (store_.exists()) store_.reject(why, note);
}

void SaveWriter::removeLeftovers() {
    flush();
    std::lock_guard files(storeMutex_);
    store_.removeLeftovers();
}

void SaveWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || queued_; });
        if (!queued_) return;  // stopping with nothing left to write
        nlohmann::json world = std::move(*queued_);
        queued_.reset();
        busy_ = true;
        lock.unlock();
        writeOne(world);
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}

void SaveWriter::writeOne(const nlohmann::json& world) {
    std::string error;
    bool ok = false;
    {
        std::lock_guard files(storeMutex_);
        ok = store_.save(world, error);
    }
    std::lock_guard lock(mutex_);
    outcome_.lastSucceeded = ok;
    if (ok)
        ++outcome_.written;
    else
        outcome_.failure = error.empty() ? "the stored game could not be written" : error;
}

}  // namespace game
