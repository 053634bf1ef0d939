#include "app/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace app {

namespace {

namespace fs = std::filesystem;
namespace sf = engine::safe_file;

// The safe writer's message ends with the system's reason; the file is named by the caller.
std::string reasonIn(const std::string& error) {
    auto at = error.rfind(": ");
    return at == std::string::npos ? error : error.substr(at + 2);
}

std::string writeInPlace(const std::string& path, const std::string& bytes, bool pipe,
                         const sf::FileOps& ops) {
    int raw;
    do {
        // Non-blocking only while opening: a pipe with nobody reading fails at once (ENXIO)
        // rather than holding the run up for ever.
        raw = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    } while (raw < 0 && errno == EINTR);
    if (raw < 0 && errno == ENXIO && pipe) return "no program reads from the pipe";
    if (raw < 0) return sf::errnoText(errno);
    sf::UniqueFd fd(raw);
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return sf::errnoText(errno);
    if (!sf::writeAll(ops, fd.get(), bytes)) return sf::errnoText(errno);
    if (fd.close() != 0) return sf::errnoText(errno);
    return "";
}

}  // namespace

std::string writeOutputFile(const std::string& path, const std::string& bytes,
                            const sf::FileOps& ops) {
    if (path.empty()) return sf::errnoText(ENOENT);
    fs::path target = path;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return sf::errnoText(EISDIR);
        if (!S_ISREG(st.st_mode)) return writeInPlace(path, bytes, S_ISFIFO(st.st_mode), ops);
        // Through a symbolic link the file it names is replaced, never the link itself:
        // /dev/stdout sent to a file must not turn into a file of our own in /dev.
        std::error_code ec;
        target = fs::canonical(target, ec);
        if (ec) return ec.message();
    } else if (errno != ENOENT) {
        return sf::errnoText(errno);  // a parent that is a file, a loop of links, no access
    } else if (struct stat link{}; ::lstat(path.c_str(), &link) == 0) {
        // A link to nothing: replacing it would put a file where the link was.
        return sf::errnoText(ENOENT);
    } else {
        // A bare name's folder is the current one, which is flushed after the rename too.
        std::error_code ec;
        target = fs::absolute(target, ec);
        if (ec) return ec.message();
    }
    std::string error;
    const std::string tempPrefix = "." + target.filename().string() + ".tmp";
    if (sf::writeAtomically(ops, target, bytes, tempPrefix, {}, error)) return "";
    return reasonIn(error);
}

}  // namespace app
