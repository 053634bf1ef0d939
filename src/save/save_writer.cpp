/*
 * Passes snapshots to the disk through a single waiting slot. write fills queued_; run on the
 * thread, or pump on the caller's, empties it into writeOne, which saves and records the result.
 * mutex_ guards the slot, flags and results, storeMutex_ the store's files, and no method holds
 * both at once, so the two cannot deadlock.
 */
#include "save/save_writer.hpp"

#include <chrono>
#include <utility>

namespace game {

SaveWriter::SaveWriter(std::filesystem::path folder, engine::safe_file::FileOps ops, bool readOnly,
                       bool threaded)
    : store_(std::move(folder), std::move(ops), readOnly) {
    if (threaded) thread_ = std::thread([this] { run(); });
}

SaveWriter::~SaveWriter() {
    if (!thread_.joinable()) {
        pump();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so run cannot miss it between testing its condition and going to
        // sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void SaveWriter::write(nlohmann::json world) {
    {
        std::lock_guard lock(mutex_);
        // If A is being written while B and then C arrive, C replaces B and the disk gets A, then
        // C.
        queued_ = std::move(world);
    }
    wake_.notify_all();
}

void SaveWriter::pump() {
    if (thread_.joinable()) return;
    std::optional<nlohmann::json> world;
    {
        std::lock_guard lock(mutex_);
        world.swap(queued_);
    }
    // Called with mutex_ released, because writeOne locks it again itself.
    if (world) writeOne(std::move(*world));
}

double SaveWriter::lastWriteMs() {
    std::lock_guard lock(mutex_);
    return lastWriteMs_;
}

void SaveWriter::flush() {
    if (!thread_.joinable()) {
        pump();
        return;
    }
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
        // Emptied before the wait, or the thread could take the snapshot next and bring the file
        // back after the erase. The outcome is cleared after the wait, so a write that just
        // finished is not reported for a removed file.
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
        // Set under the same lock that empties the slot, so flush never sees both clear while a
        // snapshot is still unwritten.
        busy_ = true;
        lock.unlock();
        writeOne(std::move(world));
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}

void SaveWriter::writeOne(nlohmann::json world) {
    std::string error;
    bool ok = false;
    const auto began = std::chrono::steady_clock::now();
    {
        std::lock_guard files(storeMutex_);
        ok = store_.save(std::move(world), error);
    }
    // Includes any wait for storeMutex_, since began is taken before that lock.
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - began;
    std::lock_guard lock(mutex_);
    lastWriteMs_ = took.count();
    // A failure followed by a success leaves written at 1, lastSucceeded true and the failure text
    // still set, until takeOutcome resets them.
    outcome_.lastSucceeded = ok;
    if (ok)
        ++outcome_.written;
    else
        outcome_.failure = error.empty() ? "the stored game could not be written" : error;
}

}  // namespace game
