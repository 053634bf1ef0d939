/*
 * Runs HTTP GET requests side by side on one libcurl multi handle without blocking the caller.
 * get() records a request under a new id and hands its transfer to libcurl, poll() moves the
 * transfers on and passes ended ones to finish(), and result() gives the outcome. A request that
 * cannot be set up still gets an id, with a failed result behind it. Entries stay in requests_
 * until cancel() or the destructor drops them, so a caller has to cancel finished requests too.
 */
#include "platform/curl/http_client.hpp"

#include <curl/curl.h>

#include <mutex>

namespace platform {

namespace {

CURLM* multiOf(void* p) {
    return static_cast<CURLM*>(p);
}

// The global setup is per process, not per client, so the flag is shared by all clients and holds
// even if two of them start on different threads.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

engine::HttpError errorKind(CURLcode code) {
    switch (code) {
        case CURLE_URL_MALFORMAT:
            return engine::HttpError::BadUrl;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return engine::HttpError::Scheme;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            return engine::HttpError::Connect;
        case CURLE_OPERATION_TIMEDOUT:
            return engine::HttpError::Timeout;
        case CURLE_TOO_MANY_REDIRECTS:
            return engine::HttpError::Redirects;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return engine::HttpError::Tls;
        default:
            return engine::HttpError::Other;
    }
}

}  // namespace

// libcurl keeps raw pointers to this object and to its errorBuffer while a transfer runs, so it
// must not move; the map therefore holds it through a unique_ptr. Once get() has returned, a
// non-null easy means that the handle is still attached to the multi handle.
struct CurlHttpClient::Request {
    CURL* easy = nullptr;
    std::size_t maxBody = 0;
    bool overLimit = false;
    engine::HttpResult result;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Request() {
        if (easy) curl_easy_cleanup(easy);
    }

    static std::size_t write(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Request*>(user);
        const std::size_t n = size * count;
        // The body never grows past maxBody, so the subtraction cannot wrap below zero. With a cap
        // of 100 and 90 bytes held, a chunk of 10 is taken and one of 11 ends the transfer.
        if (n > self->maxBody - self->result.body.size()) {
            self->overLimit = true;
            return 0;  // a short count aborts the transfer
        }
        self->result.body.append(data, n);
        return n;
    }
};

CurlHttpClient::CurlHttpClient(std::chrono::milliseconds connectTimeout,
                               std::chrono::milliseconds totalTimeout)
    : connectTimeout_(connectTimeout), totalTimeout_(totalTimeout) {}

// Each easy handle has to leave the multi handle before that is cleaned up, and cancel() does this
// for the transfers still running.
CurlHttpClient::~CurlHttpClient() {
    while (!requests_.empty()) cancel(requests_.begin()->first);
    if (multi_) curl_multi_cleanup(multiOf(multi_));
}

engine::RequestId CurlHttpClient::get(const std::string& url, std::size_t maxBodyBytes) {
    const engine::RequestId id = next_++;
    auto request = std::make_unique<Request>();
    Request& r = *request;
    requests_[id] = std::move(request);
    r.maxBody = maxBodyBytes;

    // The library is opened and started with the first request: a run that never asks the
    // network never loads it.
    if (!multi_ && !multiTried_) {
        // Set before the attempt, so a failed start is not repeated: later requests find multi_
        // null and fail at once.
        multiTried_ = true;
        initCurlOnce();
        multi_ = curl_multi_init();
    }
    r.easy = multi_ ? curl_easy_init() : nullptr;
    if (!r.easy) {
        r.result.state = engine::HttpState::Failed;
        r.result.error = engine::HttpError::Other;
        r.result.errorText = "could not set up the transfer";
        return id;
    }
    CURL* e = r.easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
#if LIBCURL_VERSION_NUM >= 0x075500  // 7.85: protocols named as text
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have a protocol list of their own; this one keeps a server from sending the
    // transfer on to another scheme.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(e, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout_.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeout_.count()));
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Request::write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &r);
    // Lets poll() get from a finished easy handle back to its Request.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &r);

    if (curl_multi_add_handle(multiOf(multi_), e) != CURLM_OK) {
        curl_easy_cleanup(e);
        r.easy = nullptr;
        r.result.state = engine::HttpState::Failed;
        r.result.error = engine::HttpError::Other;
        r.result.errorText = "could not start the transfer";
    }
    return id;
}

void CurlHttpClient::poll() {
    if (!multi_ || pendingCount() == 0) return;
    int running = 0;
    curl_multi_perform(multiOf(multi_), &running);  // does what it can now, never waits
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multiOf(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* owner = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
        // The result code is copied out as an argument because the message is no longer valid once
        // finish() removes the handle.
        finish(*static_cast<Request*>(owner), static_cast<int>(msg->data.result));
    }
}

void CurlHttpClient::finish(Request& r, int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &status);
    r.result.status = static_cast<int>(status);
    // Success needs both a completed transfer and a 2xx status: 204 is Ok, while a 404 that
    // arrived in full is Failed with HttpError::Status.
    if (code == CURLE_OK && status >= 200 && status < 300) {
        r.result.state = engine::HttpState::Ok;
    } else {
        r.result.state = engine::HttpState::Failed;
        // Asked first, because libcurl reports the short count from write() as a plain write
        // error, which errorKind() would turn into Other.
        if (r.overLimit) {
            r.result.error = engine::HttpError::TooLarge;
            r.result.errorText = "body larger than " + std::to_string(r.maxBody) + " bytes";
        } else if (code == CURLE_OK) {
            r.result.error = engine::HttpError::Status;
            r.result.errorText = "HTTP status " + std::to_string(status);
        } else {
            r.result.error = errorKind(code);
            r.result.errorText = r.errorBuffer[0] ? r.errorBuffer : curl_easy_strerror(code);
        }
    }
    // The handle is detached before it is freed, and the null tells cancel() and ~Request() that
    // nothing is left to release.
    curl_multi_remove_handle(multiOf(multi_), r.easy);
    curl_easy_cleanup(r.easy);
    r.easy = nullptr;
}

// The pointer leads into the stored request, so it is valid only until that id is cancelled. An
// unknown id gives null.
const engine::HttpResult* CurlHttpClient::result(engine::RequestId id) const {
    const auto it = requests_.find(id);
    return it == requests_.end() ? nullptr : &it->second->result;
}

// Stops a running transfer or just forgets a finished one; an unknown id is ignored.
void CurlHttpClient::cancel(engine::RequestId id) {
    const auto it = requests_.find(id);
    if (it == requests_.end()) return;
    if (it->second->easy) {
        curl_multi_remove_handle(multiOf(multi_), it->second->easy);
        curl_easy_cleanup(it->second->easy);
        it->second->easy = nullptr;
    }
    requests_.erase(it);
}

std::size_t CurlHttpClient::pendingCount() const {
    std::size_t n = 0;
    for (const auto& [id, r] : requests_)
        if (!r->result.done()) ++n;
    return n;
}

}  // namespace platform
