#pragma once
// Files written so that a crash at any moment leaves the old or the new one complete, read with a
// size cap, and set aside under a fresh name when they turn out corrupt: what the settings store
// and the stored game share.
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine::safe_file {

// The system calls made on the files; an empty entry is the real call. Tests put failing
// stand-ins here, since a real I/O error cannot be had on demand.
struct FileOps {
    std::function<int(const char* path, int flags)> open;  // opening a file to read it
    std::function<ssize_t(int fd, void* buf, std::size_t size)> read;
    std::function<ssize_t(int fd, const void* buf, std::size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(const char* from, const char* to)> rename;
};

// Closes its descriptor on every path out.
class UniqueFd {
  public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int get() const { return fd_; }
    // Closes now, for the callers that must know whether the close worked.
    int close() {
        int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

  private:
    int fd_;
};

std::string errnoText(int err);
ssize_t sysRead(const FileOps& ops, int fd, void* buf, std::size_t n);
ssize_t sysWrite(const FileOps& ops, int fd, const void* buf, std::size_t n);
int sysFsync(const FileOps& ops, int fd);
int sysRename(const FileOps& ops, const std::filesystem::path& from,
              const std::filesystem::path& to);
// Writes all of content; false with errno set when a write fails.
bool writeAll(const FileOps& ops, int fd, const std::string& content);
// A new file under a name nobody else holds: exclusive, never through a symbolic link.
int createExclusive(const std::filesystem::path& path);

// Writes to a temporary file beside target (named tempPrefix-pid-n), flushes it to disk, then
// renames it over target and flushes the folder. beforeRename, when given, may still call it off.
// False with why in error (empty when beforeRename called it off).
bool writeAtomically(const FileOps& ops, const std::filesystem::path& target,
                     const std::string& content, const std::string& tempPrefix,
                     const std::function<bool()>& beforeRename, std::string& error);

// failed: the file is there but could not be read (no permission, an I/O error, a folder, a FIFO
// or a device under its name).
// How many writeAtomically calls have replaced their file so far in this process: a platform that
// must copy what was written to where it is kept (a browser's IndexedDB) looks for a change.
unsigned long writesSoFar();

enum class ReadStatus { ok, missing, tooLarge, failed };

struct FileRead {
    ReadStatus status = ReadStatus::failed;
    std::string content;
    std::string error;
};

// The whole file, or why not: missing, larger than maxBytes, not a regular file, unreadable.
FileRead readFile(const FileOps& ops, const std::filesystem::path& path, std::size_t maxBytes);

// A name beside file to set it aside under ("NAME.corrupt-SECONDS", numbered when taken).
std::filesystem::path asideName(const std::filesystem::path& file);

// The one rule of every stored file. Only content that was read and found bad (or is larger than
// the store ever writes) is set aside; a file that could not be read at all stays exactly where
// it is, and the run neither uses it nor writes over it, since it may well hold a good save.
enum class Verdict {
    none,      // nothing there: start afresh
    read,      // read: its content decides (bad content goes aside)
    setAside,  // too large to be one of ours
    keep,      // unreadable: left in place, untouched this run
};
Verdict verdictOf(ReadStatus status);

// Renames file to a fresh name beside it. The new name, or nothing with errno set.
std::optional<std::filesystem::path> moveAside(const FileOps& ops,
                                               const std::filesystem::path& file);

}  // namespace engine::safe_file
