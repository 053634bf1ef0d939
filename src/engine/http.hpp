#pragma once
// Fetching a resource over HTTP without ever stalling a frame. The game starts a request with
// get(), calls poll() once a frame and reads result() until the request is no longer pending.
// Where the bytes come from (libcurl on desktop, nothing in headless runs) is the platform's
// business; nothing here knows about it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace engine {

// Names one request of one client. 0 never names a request.
using RequestId = std::uint64_t;

enum class HttpState {
    Pending,  // still on its way
    Ok,       // finished with a 2xx status and a body within the limit
    Failed,   // finished without a usable answer; see error and errorText
};

// Why a request failed, coarse enough for the game to react to.
enum class HttpError {
    None,       // not failed (pending or ok)
    NoNetwork,  // this client has no network at all
    BadUrl,     // the address could not be parsed
    Scheme,     // not http or https, at the start or after a redirect
    Connect,    // the host could not be resolved or refused the connection
    Timeout,    // connecting or the whole transfer took too long
    Redirects,  // more redirects than allowed
    TooLarge,   // the body grew past the request's limit
    Status,     // the server answered, with a status outside 2xx
    Tls,        // the secure connection could not be set up or verified
    Other,      // anything else the transport reported
};

struct HttpResult {
    HttpState state = HttpState::Pending;
    int status = 0;    // the final HTTP status, 0 when no answer came
    std::string body;  // what arrived (also for a status failure)
    HttpError error = HttpError::None;
    std::string errorText;  // for logs, empty unless failed

    bool done() const { return state != HttpState::Pending; }
    bool ok() const { return state == HttpState::Ok; }
};

class HttpClient {
  public:
    virtual ~HttpClient() = default;
    // Start fetching url; a body longer than maxBodyBytes fails the request. The result exists
    // from this call on (it may already be failed) until the request is cancelled.
    virtual RequestId get(const std::string& url, std::size_t maxBodyBytes) = 0;
    // Move every transfer along. Called once a frame; never waits for the network.
    virtual void poll() = 0;
    // The request's state, or null for an id this client does not hold (never made or
    // cancelled). The pointer stays valid until the request is cancelled or the client is gone.
    virtual const HttpResult* result(RequestId id) const = 0;
    // Forget the request, pending or finished, and free what it holds. Unknown ids are ignored.
    // Finished requests are kept until cancelled, so cancel each one once its result is read.
    virtual void cancel(RequestId id) = 0;
    // Requests still pending.
    virtual std::size_t pendingCount() const = 0;
};

// For headless runs and tests that need no network: every request fails at once.
class NullHttpClient : public HttpClient {
  public:
    RequestId get(const std::string& url, std::size_t maxBodyBytes) override;
    void poll() override {}
    const HttpResult* result(RequestId id) const override;
    void cancel(RequestId id) override;
    std::size_t pendingCount() const override { return 0; }

  private:
    RequestId next_ = 1;
    std::map<RequestId, HttpResult> requests_;  // nodes stay put, so result pointers hold
};

}  // namespace engine
