#pragma once
// The engine's HTTP client over the browser's fetch. The page does the transfer (CORS applies);
// what comes back is handed to the game on the main loop, as the desktop client does. The same
// limits hold: http and https only (after redirects too), a body over the request's cap aborts
// it, connect and total timeouts, and a status outside 2xx is a failure.
#include <map>
#include <string>

#include "engine/http.hpp"

namespace platform::web {

class FetchHttpClient : public engine::HttpClient {
  public:
    static constexpr int kConnectMs = 5000;
    static constexpr int kTotalMs = 15000;

    FetchHttpClient();
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    engine::RequestId get(const std::string& url, std::size_t maxBodyBytes) override;
    void poll() override {}  // the page delivers results as they come
    const engine::HttpResult* result(engine::RequestId id) const override;
    void cancel(engine::RequestId id) override;
    std::size_t pendingCount() const override;

    // From the page: a transfer ended.
    void finished(engine::RequestId id, int status, std::string body, engine::HttpError error,
                  std::string errorText);
    static FetchHttpClient* current();

  private:
    engine::RequestId next_ = 1;
    std::map<engine::RequestId, engine::HttpResult> requests_;
};

}  // namespace platform::web
