#pragma once
// A tiny HTTP/1.1 server for the client tests: 127.0.0.1, an ephemeral port, one request per
// connection, a reply chosen by path. Each connection runs on its own thread, and every wait
// checks the stop flag, so the destructor returns promptly even while a client hangs on.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_http {

struct Reply {
    enum class Mode {
        Answer,  // status line, headers, the whole body
        Stall,   // read the request, then say nothing until the client leaves
        Drip,    // headers, then the body one byte at a time
    };
    Mode mode = Mode::Answer;
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds dripEvery{200};

    static Reply text(int status, std::string body) {
        Reply r;
        r.status = status;
        r.body = std::move(body);
        return r;
    }
    static Reply redirect(const std::string& location) {
        Reply r;
        r.status = 302;
        r.headers.emplace_back("Location", location);
        return r;
    }
    static Reply stall() {
        Reply r;
        r.mode = Mode::Stall;
        return r;
    }
    static Reply drip(std::string body, std::chrono::milliseconds every) {
        Reply r;
        r.mode = Mode::Drip;
        r.body = std::move(body);
        r.dripEvery = every;
        return r;
    }
};

class LocalHttpServer {
  public:
    using Handler = std::function<Reply(const std::string& path)>;

    LocalHttpServer() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listenFd_, 64) != 0) {
            ::close(listenFd_);
            listenFd_ = -1;
            return;
        }
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~LocalHttpServer() {
        stopping_ = true;
        if (acceptor_.joinable()) acceptor_.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            workers.swap(workers_);
        }
        for (std::thread& t : workers) t.join();
        if (listenFd_ >= 0) ::close(listenFd_);
    }

    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool listening() const { return listenFd_ >= 0; }
    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Set up before the first request; the table is not guarded once clients arrive.
    void on(const std::string& path, Reply reply) {
        routes_[path] = [reply](const std::string&) { return reply; };
    }
    void on(const std::string& path, Handler handler) { routes_[path] = std::move(handler); }
    // For paths without a route of their own (default: 404).
    void otherwise(Handler handler) { fallback_ = std::move(handler); }

    int connectionsAccepted() const { return accepted_; }
    // Connections the client closed while this server was still stalling or dripping.
    int connectionsLeftByClient() const { return leftByClient_; }
    // Paths requested, in order of arrival.
    std::vector<std::string> paths() const {
        std::lock_guard lock(mutex_);
        return paths_;
    }

  private:
    static constexpr int kWaitMs = 20;  // how often a wait looks at the stop flag

    void acceptLoop() {
        while (!stopping_) {
            pollfd p{listenFd_, POLLIN, 0};
            if (::poll(&p, 1, kWaitMs) <= 0) continue;
            const int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd < 0) continue;
            ++accepted_;
            std::lock_guard lock(mutex_);
            workers_.emplace_back([this, fd] {
                serve(fd);
                ::close(fd);
            });
        }
    }

    // Waits for the socket to become readable; false when stopping or timed out.
    bool waitReadable(int fd) const {
        while (!stopping_) {
            pollfd p{fd, POLLIN, 0};
            const int n = ::poll(&p, 1, kWaitMs);
            if (n > 0) return true;
            if (n < 0) return false;
        }
        return false;
    }

    // The client has gone when its end reads as closed.
    static bool clientGone(int fd) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0) return false;
        char c;
        return ::recv(fd, &c, 1, MSG_DONTWAIT) <= 0;
    }

    static bool sendAll(int fd, const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    static const char* reason(int status) {
        switch (status) {
            case 200:
                return "OK";
            case 302:
                return "Found";
            case 404:
                return "Not Found";
            case 500:
                return "Internal Server Error";
            default:
                return "Status";
        }
    }

    void serve(int fd) {
        std::string request;
        while (request.find("\r\n\r\n") == std::string::npos) {
            if (!waitReadable(fd)) return;
            char buf[1024];
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<std::size_t>(n));
        }
        const std::size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        {
            std::lock_guard lock(mutex_);
            paths_.push_back(path);
        }
        const auto route = routes_.find(path);
        const Reply reply = route != routes_.end() ? route->second(path)
                            : fallback_            ? fallback_(path)
                                                   : Reply::text(404, "no such page");

        if (reply.mode == Reply::Mode::Stall) {
            while (!stopping_) {
                if (clientGone(fd)) {
                    ++leftByClient_;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(kWaitMs));
            }
            return;
        }

        std::string head =
            "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        head += "Connection: close\r\n";
        for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
        head += "\r\n";

        if (reply.mode == Reply::Mode::Answer) {
            sendAll(fd, head + reply.body);
            return;
        }
        if (!sendAll(fd, head)) return;
        for (char c : reply.body) {
            const auto next = std::chrono::steady_clock::now() + reply.dripEvery;
            while (std::chrono::steady_clock::now() < next) {
                if (stopping_) return;
                if (clientGone(fd)) {
                    ++leftByClient_;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(kWaitMs));
            }
            if (!sendAll(fd, std::string(1, c))) {
                ++leftByClient_;
                return;
            }
        }
    }

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::atomic<int> leftByClient_{0};
    std::map<std::string, Handler> routes_;
    Handler fallback_;
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::vector<std::string> paths_;
    std::thread acceptor_;
};

// A port on 127.0.0.1 with nothing listening: bound once to learn a free number, then closed.
inline int unusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace testing_http
