/*
 * Runs HTTP GETs through the browser page and keeps their results by request id. get() records an
 * entry and starts the transfer in JavaScript; the page later calls blockhouse_fetch_done, which
 * finds the live client through theClient and passes the outcome to finished(). The entry then
 * stays readable through result() until cancel() removes it.
 */
#include "platform/web/fetch_http_client.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace platform::web {

namespace {

// Links the C callback, which has no object of its own, to the client. The constructor sets it and
// the destructor clears it.
FetchHttpClient* theClient = nullptr;  // a page has one

bool httpAddress(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

}  // namespace

// The transfer itself, in the page: page.js's fetchStart streams the body, counting it against
// the cap, and calls back blockhouse_fetch_done.
EM_JS(void, bhFetchStart, (double id, const char* url, double maxBytes, int connectMs, int totalMs),
      { window.blockhouse.fetchStart(id, UTF8ToString(url), maxBytes, connectMs, totalMs); });
EM_JS(void, bhFetchCancel, (double id), { window.blockhouse.fetchCancel(id); });

FetchHttpClient::FetchHttpClient() {
    theClient = this;
}

FetchHttpClient::~FetchHttpClient() {
    // Transfers still running are called off in the page, since nobody will be left to take their
    // results.
    for (const auto& [id, r] : requests_)
        if (!r.done()) bhFetchCancel(static_cast<double>(id));
    // Cleared only if it still points here, so destroying an older client does not cut off a newer
    // one.
    if (theClient == this) theClient = nullptr;
}

FetchHttpClient* FetchHttpClient::current() {
    return theClient;
}

engine::RequestId FetchHttpClient::get(const std::string& url, std::size_t maxBodyBytes) {
    const engine::RequestId id = next_++;
    // The entry is made before the address is checked, so a refused request also has an id whose
    // result tells the caller why.
    engine::HttpResult& r = requests_[id];
    if (!httpAddress(url)) {
        r.state = engine::HttpState::Failed;
        r.error = engine::HttpError::Scheme;
        r.errorText = "not an http or https address";
        return id;
    }
    // The id crosses into JavaScript as a double, which holds whole numbers exactly up to 2^53.
    bhFetchStart(static_cast<double>(id), url.c_str(), static_cast<double>(maxBodyBytes),
                 kConnectMs, kTotalMs);
    return id;
}

const engine::HttpResult* FetchHttpClient::result(engine::RequestId id) const {
    auto it = requests_.find(id);
    return it == requests_.end() ? nullptr : &it->second;
}

void FetchHttpClient::cancel(engine::RequestId id) {
    auto it = requests_.find(id);
    if (it == requests_.end()) return;
    if (!it->second.done()) bhFetchCancel(static_cast<double>(id));
    // Erasing ends the life of any pointer that result() gave out for this id; until then the map
    // keeps it valid, even as other requests come and go.
    requests_.erase(it);
}

std::size_t FetchHttpClient::pendingCount() const {
    return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(),
                                                  [](const auto& r) { return !r.second.done(); }));
}

void FetchHttpClient::finished(engine::RequestId id, int status, std::string body,
                               engine::HttpError error, std::string errorText) {
    auto it = requests_.find(id);
    if (it == requests_.end() || it->second.done()) return;  // cancelled meanwhile
    engine::HttpResult& r = it->second;
    r.status = status;
    r.body = std::move(body);
    // Only a transfer without an error of its own is judged by status: 204 is Ok, while 404
    // becomes Failed with the text "status 404" and keeps its body. An error from the page keeps
    // its own code and text.
    if (error == engine::HttpError::None && (status < 200 || status > 299)) {
        error = engine::HttpError::Status;
        errorText = "status " + std::to_string(status);
    }
    r.error = error;
    r.errorText = std::move(errorText);
    r.state = error == engine::HttpError::None ? engine::HttpState::Ok : engine::HttpState::Failed;
}

}  // namespace platform::web

// Called by the page when a transfer ends; body and text are the page's to free.
extern "C" EMSCRIPTEN_KEEPALIVE void blockhouse_fetch_done(double id, int status, const char* body,
                                                           int length, int error,
                                                           const char* text) {
    auto* client = platform::web::FetchHttpClient::current();
    // A transfer may end after the client is gone; its result is then dropped.
    if (!client) return;
    // The body is copied by length, so zero bytes inside it survive, and the copy is made before
    // the page frees its buffer. The error number is cast directly, so the page's numbers must
    // match the order of HttpError.
    client->finished(static_cast<engine::RequestId>(id), status,
                     std::string(body ? body : "", body ? static_cast<std::size_t>(length) : 0),
                     static_cast<engine::HttpError>(error), text ? text : "");
}
