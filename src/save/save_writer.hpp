#pragma once
// Writes the stored game off the frame loop. The game hands over a snapshot (a JSON value made in
// a fraction of a millisecond); a thread of the writer's own turns it into text and writes it the
// safe way, so that the flush to disk never makes a frame late. A snapshot handed over while
// another is still waiting replaces it: only the newest state is worth writing. A build without
// threads writes it in the next frame instead (pump), so that no frame pays for both.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "engine/threads.hpp"
#include "world/world_store.hpp"

namespace game {

class SaveWriter {
  public:
    // A read-only writer (another copy owns the folder) loads and never writes. Without a thread
    // (a build that has none) a snapshot waits for the next pump, a flush or the writer's end.
    explicit SaveWriter(std::filesystem::path folder, engine::safe_file::FileOps ops = {},
                        bool readOnly = false, bool threaded = engine::kThreads);
    // Finishes the write under way and the one waiting, then stops the thread.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Queues the world for writing and returns at once.
    void write(nlohmann::json world);
    // Returns once nothing is waiting or being written.
    void flush();
    // Without a thread: writes the snapshot waiting, if any (once a frame, from the main loop).
    // Nothing to do with one.
    void pump();
    // What the latest finished write took, milliseconds (the text and the safe write); -1 before
    // the first.
    double lastWriteMs();

    // What the writes since the last call came to (for the main loop to act on).
    struct Outcome {
        int written = 0;             // writes that reached the disk
        std::string failure;         // why the latest failed write failed; empty when none did
        bool lastSucceeded = false;  // the latest finished write reached the disk
    };
    Outcome takeOutcome();

    // These wait for the writes under way first, so they never race one.
    WorldStore::Loaded load();
    std::optional<nlohmann::json> load(std::string& note) {
        WorldStore::Loaded l = load();
        note = std::move(l.note);
        return std::move(l.world);
    }
    // A file is there that this run must not write over or remove. From the main loop only; it
    // never waits for a write.
    bool keepsFile();
    // Drops a queued write and removes the stored game; true when none is left.
    bool erase();
    bool exists();
    void reject(const std::string& why, std::string& note);
    void removeLeftovers();

  private:
    void run();
    // Writes one snapshot and notes how it went.
    void writeOne(nlohmann::json world);
    WorldStore store_;
    std::mutex storeMutex_;  // held while the store's files are used
    std::mutex mutex_;       // guards what follows
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<nlohmann::json> queued_;
    bool busy_ = false;
    bool stopping_ = false;
    Outcome outcome_;
    double lastWriteMs_ = -1;
    std::thread thread_;  // last: starts once everything above exists (none without threads)
};

}  // namespace game
