// The HTTP client against a server of our own on 127.0.0.1. Every wait has a deadline of a few
// seconds, and the client is given short timeouts where the server is meant to hang.
#include "platform/curl/http_client.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/http.hpp"
#include "local_http_server.hpp"

namespace {

using namespace std::chrono_literals;
using engine::HttpError;
using engine::HttpState;
using engine::RequestId;
using platform::CurlHttpClient;
using testing_http::LocalHttpServer;
using testing_http::Reply;

constexpr std::size_t kKiB = 1024;
// 65536 bytes, the body limit that nearly all requests here pass to `get`.
constexpr std::size_t kLimit = 64 * kKiB;

// Polls as a frame loop would, until every request is done or the deadline passes.
bool pollUntilDone(engine::HttpClient& client, const std::vector<RequestId>& ids,
                   std::chrono::milliseconds deadline = 4s) {
    // The steady clock does not jump when the system time is set, so the deadline holds.
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        client.poll();
        bool all = true;
        for (RequestId id : ids) {
            // An id without a result, such as a cancelled one, counts as done. True therefore
            // means that nothing is pending, not that each request succeeded or still has a
            // result.
            const engine::HttpResult* r = client.result(id);
            if (r && !r->done()) all = false;
        }
        // Checked before the deadline, so requests that finish in the last poll still count as
        // done.
        if (all) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(5ms);
    }
}

// Waits (without polling any client) until the condition holds or the deadline passes.
template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds deadline = 3s) {
    // The condition is tried before the clock is looked at, so one that already holds succeeds at
    // once, whatever the deadline.
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Polls the client until the server has taken the given number of connections.
// Polls until the server has taken `count` connections and read their requests: only then is it
// stalling or dripping, and so able to see a client leave.
bool pollUntilAccepted(engine::HttpClient& client, const LocalHttpServer& server, int count) {
    // Polling inside the condition is what moves the client's transfers along while we wait. The
    // default deadline of 3 s applies.
    return waitUntil([&] {
        client.poll();
        return server.connectionsAccepted() >= count &&
               static_cast<int>(server.paths().size()) >= count;
    });
}

std::string bytes(std::size_t n) {
    std::string s(n, 'x');
    // Puts a varying letter at every seventh place: 'a' at 0, 'h' at 7, 'o' at 14, 'v' at 21, 'c'
    // at 28. A body with a piece lost or moved then differs from the expected one, which a plain
    // run of 'x' might hide.
    for (std::size_t i = 0; i < n; i += 7) s[i] = static_cast<char>('a' + i % 26);
    return s;
}

TEST(HttpNullClient, EveryRequestFailsAtOnceWithNoNetwork) {
    engine::NullHttpClient client;
    const RequestId a = client.get("http://127.0.0.1/", kLimit);
    const RequestId b = client.get("https://127.0.0.1/other", kLimit);
    // Ids start above zero, so 0 is free to mean "no request".
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    for (RequestId id : {a, b}) {
        // Read before the first poll: the null client has the failure ready as soon as `get`
        // returns.
        const engine::HttpResult* r = client.result(id);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->done());
        EXPECT_EQ(r->state, HttpState::Failed);
        EXPECT_EQ(r->error, HttpError::NoNetwork);
        EXPECT_EQ(r->errorText, "no network");
        EXPECT_EQ(r->status, 0);
    }
    EXPECT_EQ(client.pendingCount(), 0u);
    client.poll();
    client.cancel(a);
    // Cancelling drops the result of `a` alone; the result of `b` has to survive it.
    EXPECT_EQ(client.result(a), nullptr);
    EXPECT_NE(client.result(b), nullptr);
}

// Gives each test its own server with the same set of pages. gtest builds a new fixture per test,
// so the server's connection counts and list of paths start out empty.
class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also skips the test body, so no test runs against a server that is not
        // listening.
        if (!server.listening()) GTEST_SKIP() << "cannot listen on 127.0.0.1";
        server.on("/ok", Reply::text(200, "hello"));
        server.on("/accepted", Reply::text(202, "queued"));
        server.on("/missing", Reply::text(404, "gone"));
        server.on("/broken", Reply::text(500, "oops"));
        server.on("/moved", Reply::redirect("/ok"));
        server.on("/to-file", Reply::redirect("file:///etc/hostname"));
        // The ftp address names this server's own port, where something does listen. The failure
        // expected for it is thus about the scheme and not about a refused connection.
        server.on("/to-ftp",
                  Reply::redirect("ftp://127.0.0.1:" + std::to_string(server.port()) + "/ok"));
        server.on("/loop", Reply::redirect("/loop"));
        // /hop/N takes N redirects to land.
        server.on("/hop/0", Reply::text(200, "landed"));
        // Each page points to the next lower one: /hop/3 leads to /hop/2, /hop/1 and then /hop/0,
        // which is three redirects.
        for (int n = 1; n <= 5; ++n)
            server.on("/hop/" + std::to_string(n),
                      Reply::redirect("/hop/" + std::to_string(n - 1)));
        server.on("/stall", Reply::stall());
        server.on("/drip", Reply::drip(bytes(100), 200ms));  // 20 s at one byte per 200 ms
        // Five bytes at 20 ms each take about 100 ms, well inside the client's timeouts.
        server.on("/quick-drip", Reply::drip("abcde", 20ms));
        server.on("/big", Reply::text(200, bytes(100 * kKiB)));
        server.on("/small", Reply::text(200, bytes(kKiB)));
        // This page and the next sit on both sides of the boundary: 65536 bytes must pass and
        // 65537 must fail.
        server.on("/at-limit", Reply::text(200, bytes(kLimit)));
        server.on("/over-limit", Reply::text(200, bytes(kLimit + 1)));
        // Answers the paths without a page of their own. `rfind` from position 0 tests for a
        // prefix, and `substr(6)` drops the six characters of "/echo/", so /echo/17 is answered
        // with "17".
        server.otherwise([](const std::string& path) {
            if (path.rfind("/echo/", 0) == 0) return Reply::text(200, path.substr(6));
            return Reply::text(404, "no such page");
        });
    }

    LocalHttpServer server;
};

// Seconds to run (every page of the local server in turn): a slow test, by its suite's name.
using HttpClientTestSlow = HttpClientTest;

TEST_F(HttpClientTestSlow, AnswersFollowTheRules) {
    // One request and its expected outcome. An unset `status` or `body` leaves that field
    // unchecked, for outcomes where the test makes no promise about it.
    struct Case {
        const char* label;
        std::string url;
        std::size_t limit;
        HttpState state;
        HttpError error;
        std::optional<int> status;  // unset: not checked
        std::optional<std::string> body;
    };
    // Nothing is expected to listen on this port, so connecting to it is refused.
    const std::string refused = "http://127.0.0.1:" + std::to_string(testing_http::unusedPort());
    // The status shows how far an exchange got. It is 0 where no answer arrived, as with a refused
    // connection, a scheme rejected at the start or a stalled server. It is 200 where the headers
    // came but the body then failed, as with the endless drip or a body over the limit.
    const Case cases[] = {
        {"200 with a body", server.url("/ok"), kLimit, HttpState::Ok, HttpError::None, 200,
         "hello"},
        {"any 2xx is fine", server.url("/accepted"), kLimit, HttpState::Ok, HttpError::None, 202,
         "queued"},
        {"404 fails, status kept", server.url("/missing"), kLimit, HttpState::Failed,
         HttpError::Status, 404, "gone"},
        {"500 fails, status kept", server.url("/broken"), kLimit, HttpState::Failed,
         HttpError::Status, 500, "oops"},
        {"unknown path", server.url("/nowhere"), kLimit, HttpState::Failed, HttpError::Status, 404,
         std::nullopt},
        {"redirect to another path", server.url("/moved"), kLimit, HttpState::Ok, HttpError::None,
         200, "hello"},
        {"redirect to file:", server.url("/to-file"), kLimit, HttpState::Failed, HttpError::Scheme,
         std::nullopt, std::nullopt},
        {"redirect to ftp:", server.url("/to-ftp"), kLimit, HttpState::Failed, HttpError::Scheme,
         std::nullopt, std::nullopt},
        {"redirect loop", server.url("/loop"), kLimit, HttpState::Failed, HttpError::Redirects,
         std::nullopt, std::nullopt},
        {"three redirects", server.url("/hop/3"), kLimit, HttpState::Ok, HttpError::None, 200,
         "landed"},
        {"four redirects", server.url("/hop/4"), kLimit, HttpState::Failed, HttpError::Redirects,
         std::nullopt, std::nullopt},
        {"file: from the start", "file:///etc/hostname", kLimit, HttpState::Failed,
         HttpError::Scheme, 0, std::nullopt},
        {"ftp: from the start", "ftp://127.0.0.1:" + std::to_string(server.port()) + "/ok", kLimit,
         HttpState::Failed, HttpError::Scheme, 0, std::nullopt},
        {"nothing listening", refused + "/ok", kLimit, HttpState::Failed, HttpError::Connect, 0,
         std::nullopt},
        {"100 KiB against 64 KiB", server.url("/big"), kLimit, HttpState::Failed,
         HttpError::TooLarge, 200, std::nullopt},
        {"1 KiB against 64 KiB", server.url("/small"), kLimit, HttpState::Ok, HttpError::None, 200,
         bytes(kKiB)},
        {"exactly the limit", server.url("/at-limit"), kLimit, HttpState::Ok, HttpError::None, 200,
         bytes(kLimit)},
        {"one byte over the limit", server.url("/over-limit"), kLimit, HttpState::Failed,
         HttpError::TooLarge, 200, std::nullopt},
        {"limit of nothing", server.url("/ok"), 0, HttpState::Failed, HttpError::TooLarge, 200,
         std::nullopt},
        {"server never answers", server.url("/stall"), kLimit, HttpState::Failed,
         HttpError::Timeout, 0, std::nullopt},
        {"one byte every 200 ms", server.url("/drip"), kLimit, HttpState::Failed,
         HttpError::Timeout, 200, std::nullopt},
        {"a short drip ends in time", server.url("/quick-drip"), kLimit, HttpState::Ok,
         HttpError::None, 200, "abcde"},
    };
    // Connect 1 s, total 2 s, so that the hanging cases end quickly; all run at once.
    CurlHttpClient client(1s, 2s);
    // Filled in the order of `cases`, so `ids[i]` belongs to `cases[i]` in the checks below.
    std::vector<RequestId> ids;
    for (const Case& c : cases) ids.push_back(client.get(c.url, c.limit));
    // The 5 s here exceed the client's total of 2 s, so even the hanging cases reach their own
    // timeout before the wait gives up.
    ASSERT_TRUE(pollUntilDone(client, ids, 5s));
    EXPECT_EQ(client.pendingCount(), 0u);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const Case& c = cases[i];
        const engine::HttpResult* r = client.result(ids[i]);
        ASSERT_NE(r, nullptr) << c.label;
        EXPECT_EQ(r->state, c.state) << c.label << ": " << r->errorText;
        EXPECT_EQ(r->error, c.error) << c.label << ": " << r->errorText;
        // An error text is present exactly when the request failed.
        EXPECT_EQ(r->errorText.empty(), c.state == HttpState::Ok) << c.label;
        if (c.status) {
            EXPECT_EQ(r->status, *c.status) << c.label;
        }
        if (c.body) {
            EXPECT_EQ(r->body, *c.body) << c.label;
        }
        // A body that was cut off may keep a part, but no more than the limit. With the limit of 0
        // it must be empty.
        if (r->error == HttpError::TooLarge) {
            EXPECT_LE(r->body.size(), c.limit) << c.label;
        }
    }
}

TEST_F(HttpClientTest, AtMostThreeRedirectsAreFollowed) {
    CurlHttpClient client(1s, 2s);
    const RequestId id = client.get(server.url("/hop/4"), kLimit);
    ASSERT_TRUE(pollUntilDone(client, {id}));
    EXPECT_EQ(client.result(id)->error, HttpError::Redirects);
    // Four requests in all: the first one and three redirects. The server's own record proves
    // where the client stopped, which the error alone would not.
    const std::vector<std::string> asked = {"/hop/4", "/hop/3", "/hop/2", "/hop/1"};
    EXPECT_EQ(server.paths(), asked);  // the fourth redirect, to /hop/0, is not taken
}

TEST_F(HttpClientTest, RequestIsPendingUntilPolledToTheEnd) {
    CurlHttpClient client;
    const RequestId id = client.get(server.url("/ok"), kLimit);
    EXPECT_NE(id, 0u);
    // The result exists as soon as `get` returns. Until the first poll it has to read as pending
    // and without error.
    const engine::HttpResult* r = client.result(id);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->state, HttpState::Pending);
    EXPECT_EQ(r->error, HttpError::None);
    EXPECT_EQ(client.pendingCount(), 1u);
    ASSERT_TRUE(pollUntilDone(client, {id}));
    // The address must not change on completion, so a caller may keep the pointer while the
    // request runs.
    EXPECT_EQ(client.result(id), r);  // the same result, filled in
    EXPECT_TRUE(r->ok());
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST_F(HttpClientTest, FinishedResultsStayUntilCancelled) {
    CurlHttpClient client;
    const RequestId first = client.get(server.url("/ok"), kLimit);
    ASSERT_TRUE(pollUntilDone(client, {first}));
    // Kept across eight more requests, to show that adding and finishing others neither moves nor
    // drops this result.
    const engine::HttpResult* kept = client.result(first);
    std::vector<RequestId> more;
    for (int i = 0; i < 8; ++i) more.push_back(client.get(server.url("/moved"), kLimit));
    ASSERT_TRUE(pollUntilDone(client, more));
    EXPECT_EQ(client.result(first), kept);
    EXPECT_EQ(kept->body, "hello");
    // Ids are not handed out again while the earlier result is still held.
    for (RequestId id : more) EXPECT_NE(id, first);
    client.cancel(first);
    EXPECT_EQ(client.result(first), nullptr);
    client.cancel(first);      // twice: nothing happens
    client.cancel(987654321);  // never made: nothing happens
    for (RequestId id : more) EXPECT_TRUE(client.result(id)->ok());
}

TEST_F(HttpClientTest, PollDoesNotWaitWhileTheServerStalls) {
    // The total timeout of 4 s leaves room for the request to be still pending after the measured
    // polls.
    CurlHttpClient client(1s, 4s);
    const RequestId id = client.get(server.url("/stall"), kLimit);
    // Wait until the server holds the request; before that, the polls would be timed while still
    // connecting and not during the stall.
    ASSERT_TRUE(pollUntilAccepted(client, server, 1));
    const auto start = std::chrono::steady_clock::now();
    // A hundred polls in under 1 s leave less than 10 ms for each on average. A poll that waited
    // for the server would soon use that up.
    for (int i = 0; i < 100; ++i) client.poll();
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_LT(spent, 1s);
    EXPECT_EQ(client.result(id)->state, HttpState::Pending);
}

TEST_F(HttpClientTest, CancelDuringAStallFreesTheConnection) {
    CurlHttpClient client(1s, 4s);
    const RequestId stalled = client.get(server.url("/stall"), kLimit);
    ASSERT_TRUE(pollUntilAccepted(client, server, 1));
    EXPECT_EQ(client.pendingCount(), 1u);
    client.cancel(stalled);
    // The result is gone at once, without another poll.
    EXPECT_EQ(client.result(stalled), nullptr);
    EXPECT_EQ(client.pendingCount(), 0u);
    // `waitUntil` does not poll the client, so the server sees the connection close because of the
    // cancel itself and not because of later work in `poll`.
    EXPECT_TRUE(waitUntil([&] { return server.connectionsLeftByClient() == 1; }));
    // The client goes on working after the cancel.
    const RequestId next = client.get(server.url("/ok"), kLimit);
    ASSERT_TRUE(pollUntilDone(client, {next}));
    EXPECT_TRUE(client.result(next)->ok());
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsEverything) {
    {
        // The inner block ends the client's life while its three requests are still open; the
        // server outlives it and can count the connections that were dropped.
        CurlHttpClient client(1s, 4s);
        client.get(server.url("/stall"), kLimit);
        client.get(server.url("/stall"), kLimit);
        client.get(server.url("/drip"), kLimit);
        // Without this wait the client could be destroyed before it had connected, and the count
        // of three below would not be reached.
        ASSERT_TRUE(pollUntilAccepted(client, server, 3));
    }
    EXPECT_TRUE(waitUntil([&] { return server.connectionsLeftByClient() == 3; }));
}

TEST_F(HttpClientTest, ManyRequestsAtOnceEachGetTheirOwnAnswer) {
    CurlHttpClient client(1s, 4s);
    // Kept out of `ids`, so waiting for the forty echoes does not wait for this one too.
    const RequestId stalled = client.get(server.url("/stall"), kLimit);
    std::vector<RequestId> ids;
    for (int i = 0; i < 40; ++i)
        ids.push_back(client.get(server.url("/echo/" + std::to_string(i)), kLimit));
    // Forty echoes and the stalled request, all started before the first poll.
    EXPECT_EQ(client.pendingCount(), 41u);
    ASSERT_TRUE(pollUntilDone(client, ids));
    for (int i = 0; i < 40; ++i) {
        const engine::HttpResult* r = client.result(ids[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(r->ok()) << i << ": " << r->errorText;
        // Each page returns its own number, so an answer delivered to the wrong request shows up
        // here.
        EXPECT_EQ(r->body, std::to_string(i));
    }
    EXPECT_EQ(client.result(stalled)->state, HttpState::Pending);  // the others did not wait on it
    EXPECT_EQ(client.pendingCount(), 1u);
}

// A TLS server with a self-signed certificate, run as the system's openssl tool on 127.0.0.1.
class SelfSignedTlsServer {
  public:
    // Makes a key and certificate, starts the server and waits until it takes connections. A step
    // that fails leaves `ready_` false, and the test then skips instead of failing.
    SelfSignedTlsServer() {
        if (std::system("command -v openssl >/dev/null 2>&1") != 0) return;
        // The process id in the name keeps test processes that run at the same time out of each
        // other's directory.
        dir_ = std::filesystem::temp_directory_path() / ("bh-tls-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        const std::string key = (dir_ / "key.pem").string();
        const std::string cert = (dir_ / "cert.pem").string();
        // `-nodes` leaves the key without a passphrase, so the server can start without prompting
        // for one.
        const std::string make =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj "
            "/CN=127.0.0.1 -keyout " +
            key + " -out " + cert + " >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;
        port_ = testing_http::unusedPort();
        // Built before the fork, so that the child has no strings left to construct before it runs
        // the tool.
        const std::string accept = "127.0.0.1:" + std::to_string(port_);
        pid_ = ::fork();
        // The child replaces itself with openssl. `execlp` returns only when it fails, and `_exit`
        // then ends the child without running the exit handlers or flushing the buffers it
        // inherited from the test process.
        if (pid_ == 0) {
            // All three standard streams go to /dev/null, which keeps the server's output out of
            // the test log.
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(),
                     "-cert", cert.c_str(), "-key", key.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // A failed fork gives -1 and skips the wait. Otherwise we try to connect until the server
        // has come up, for at most the default 3 s.
        ready_ = pid_ > 0 && waitUntil([this] { return accepting(); });
    }
    // Stops the child before its files are removed. `waitpid` collects the ended process, which
    // would otherwise stay behind as a zombie.
    ~SelfSignedTlsServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        // With an error code `remove_all` reports a file system failure through it instead of
        // throwing out of a destructor.
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    bool ready() const { return ready_; }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    // Tries a plain TCP connection with no TLS handshake, enough to tell that the port is open.
    // Each attempt uses a new socket and closes it again.
    bool accepting() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<std::uint16_t>(port_));
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        return ok;
    }

    // Stays empty when the openssl tool is not found, and the destructor then has nothing to
    // remove.
    std::filesystem::path dir_;
    int port_ = 0;
    // Above zero only once a child has been started. The destructor tests for that because `kill`
    // with -1 would signal every process we are allowed to signal.
    pid_t pid_ = -1;
    bool ready_ = false;
};

TEST(HttpClientTls, AnUntrustedCertificateIsRefused) {
    SelfSignedTlsServer tls;
    if (!tls.ready()) GTEST_SKIP() << "no openssl tool to run a TLS server";
    CurlHttpClient client(1s, 2s);
    const RequestId id = client.get(tls.url(), kLimit);
    ASSERT_TRUE(pollUntilDone(client, {id}));
    const engine::HttpResult* r = client.result(id);
    EXPECT_EQ(r->state, HttpState::Failed);
    EXPECT_EQ(r->error, HttpError::Tls) << r->errorText;  // https itself is allowed
    // The handshake fails before an HTTP answer can arrive, so there is no status to report.
    EXPECT_EQ(r->status, 0);
}

}  // namespace
