#pragma once
// The desktop HTTP client: libcurl's multi interface, driven entirely from poll() on the game's
// thread. Only http and https (also after a redirect), at most three redirects, TLS peer and host
// verified, bounded connect and total time, and a body cap per request.
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "engine/http.hpp"

namespace platform {

class CurlHttpClient : public engine::HttpClient {
  public:
    static constexpr long kMaxRedirects = 3;

    explicit CurlHttpClient(std::chrono::milliseconds connectTimeout = std::chrono::seconds(5),
                            std::chrono::milliseconds totalTimeout = std::chrono::seconds(15));
    ~CurlHttpClient() override;  // cancels every request still held
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    engine::RequestId get(const std::string& url, std::size_t maxBodyBytes) override;
    void poll() override;
    const engine::HttpResult* result(engine::RequestId id) const override;
    void cancel(engine::RequestId id) override;
    std::size_t pendingCount() const override;

  private:
    struct Request;
    void finish(Request& request, int code);

    std::chrono::milliseconds connectTimeout_;
    std::chrono::milliseconds totalTimeout_;
    void* multi_ = nullptr;  // CURLM*, kept out of the header; made with the first request
    bool multiTried_ = false;
    engine::RequestId next_ = 1;
    std::map<engine::RequestId, std::unique_ptr<Request>> requests_;
};

}  // namespace platform
