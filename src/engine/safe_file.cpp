#include "engine/safe_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <system_error>

namespace engine::safe_file {

namespace fs = std::filesystem;

std::string errnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

ssize_t sysRead(const FileOps& ops, int fd, void* buf, std::size_t n) {
    return ops.read ? ops.read(fd, buf, n) : ::read(fd, buf, n);
}
ssize_t sysWrite(const FileOps& ops, int fd, const void* buf, std::size_t n) {
    return ops.write ? ops.write(fd, buf, n) : ::write(fd, buf, n);
}
int sysFsync(const FileOps& ops, int fd) {
    return ops.fsync ? ops.fsync(fd) : ::fsync(fd);
}
int sysRename(const FileOps& ops, const fs::path& from, const fs::path& to) {
    return ops.rename ? ops.rename(from.c_str(), to.c_str()) : ::rename(from.c_str(), to.c_str());
}

// Writes all of content; false with errno set when a write fails.
bool writeAll(const FileOps& ops, int fd, const std::string& content) {
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = sysWrite(ops, fd, p, left);
        // A signal before any byte was written is no failure; the same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 sets no errno, so one is supplied for the caller's message; looping on
            // it might never end.
            if (n == 0) errno = EIO;
            return false;
        }
        // A write may take only part: of 10 bytes, 4 may go now and the remaining 6 in the next
        // round.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A new file under a name nobody else holds: exclusive, never through a symbolic link, so a
// link planted under a temporary name cannot turn a save into a write elsewhere.
int createExclusive(const fs::path& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

namespace {
std::atomic<unsigned long> writes{0};
}

unsigned long writesSoFar() {
    return writes.load();
}

// The name lies in the target's own folder because rename cannot cross file systems. The process
// id separates processes, the counter separates calls and threads within one.
fs::path uniqueTempName(const fs::path& target, const std::string& tempPrefix) {
    static std::atomic<unsigned> counter{0};
    fs::path tmp = target.parent_path() / tempPrefix;
    tmp += "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    return tmp;
}

// Write to a temporary file, flush it to disk, then rename over the old file, so a crash at any
// point leaves either the old or the new file complete.
bool writeAtomically(const FileOps& ops, const fs::path& target, const std::string& content,
                     const std::string& tempPrefix, const std::function<bool()>& beforeRename,
                     std::string& error) {
    fs::path tmp;
    int raw = -1;
    for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
        tmp = uniqueTempName(target, tempPrefix);
        raw = createExclusive(tmp);
        if (raw < 0 && errno != EEXIST) break;
    }
    if (raw < 0) {
        error = "cannot create " + tmp.string() + ": " + errnoText(errno);
        return false;
    }
    UniqueFd fd(raw);
    auto fail = [&](const char* what) {
        int err = errno;
        ::unlink(tmp.c_str());
        error = std::string(what) + " " + tmp.string() + ": " + errnoText(err);
        return false;
    };
    if (!writeAll(ops, fd.get(), content)) return fail("cannot write");
    if (sysFsync(ops, fd.get()) != 0) return fail("cannot flush");
    if (fd.close() != 0) return fail("cannot close");
    if (beforeRename && !beforeRename()) return false;
    if (sysRename(ops, tmp, target) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        error = "cannot replace " + target.string() + ": " + errnoText(err);
        return false;
    }
    int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        sysFsync(ops, dir);  // the rename itself reaches the disk
        ::close(dir);
    }
    ++writes;
    return true;
}

FileRead readFile(const FileOps& ops, const fs::path& path, std::size_t maxBytes) {
    FileRead r;
    int raw;
    // Without O_NONBLOCK, opening a FIFO (or a link to one) waits for a writer that never comes;
    // with it, the open returns at once and fstat tells it is no file to read.
    do {
        const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
        raw = ops.open ? ops.open(path.c_str(), flags) : ::open(path.c_str(), flags);
    } while (raw < 0 && errno == EINTR);
    if (raw < 0) {
        r.status = errno == ENOENT ? ReadStatus::missing : ReadStatus::failed;
        r.error = errnoText(errno);
        return r;
    }
    UniqueFd fd(raw);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        r.error = errnoText(errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.error = S_ISDIR(st.st_mode) ? errnoText(EISDIR) : "not a regular file";
        return r;
    }
    // A regular file: reads block as usual from here on.
    if (int flags = ::fcntl(fd.get(), F_GETFL); flags >= 0)
        ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        r.status = ReadStatus::tooLarge;
        return r;
    }
    // Read one byte past the cap, in case the file grew since fstat.
    r.content.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == r.content.size()) {
            if (got > maxBytes) {
                r.status = ReadStatus::tooLarge;
                return r;
            }
            r.content.resize(got * 2);
        }
        ssize_t n = sysRead(ops, fd.get(), r.content.data() + got, r.content.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.error = errnoText(errno);
            r.content.clear();
            return r;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) {
        r.status = ReadStatus::tooLarge;
        return r;
    }
    r.content.resize(got);
    r.status = ReadStatus::ok;
    return r;
}

// Only picks the name and creates nothing, so the caller should use it at once.
fs::path asideName(const fs::path& file) {
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    fs::path aside = file;
    aside += ".corrupt-" + std::to_string(stamp);
    // Never over an earlier copy set aside in the same second.
    std::error_code ec;
    // Looks at the link itself, so a dangling symbolic link counts as taken. A failed lookup
    // counts as free and ends the search.
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) {
        aside = file;
        aside += ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
    }
    return aside;
}

Verdict verdictOf(ReadStatus status) {
    switch (status) {
        case ReadStatus::missing:
            return Verdict::none;
        case ReadStatus::ok:
            return Verdict::read;
        case ReadStatus::tooLarge:
            return Verdict::setAside;
        case ReadStatus::failed:
            return Verdict::keep;
    }
    return Verdict::keep;
}

std::optional<fs::path> moveAside(const FileOps& ops, const fs::path& file) {
    fs::path aside = asideName(file);
    if (sysRename(ops, file, aside) != 0) return std::nullopt;
    return aside;
}

}  // namespace engine::safe_file
