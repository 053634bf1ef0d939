#pragma once
// The seam to an advertising SDK: interstitials and a top banner, by handle.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

using AdHandle = int;  // 0: no handle

// One call the game made to the SDK, for dumps and tests.
struct AdCall {
    std::uint64_t frame;
    std::string call;  // "createInterstitial", "loadInterstitial", "isLoaded", ...
    std::string unit;  // the handle's unit identifier
    std::string result;
};

class AdSdk {
  public:
    virtual ~AdSdk() = default;
    virtual AdHandle createInterstitial(const std::string& unit) = 0;
    virtual void loadInterstitial(AdHandle h) = 0;
    virtual bool isLoaded(AdHandle h) = 0;
    virtual void showInterstitial(AdHandle h) = 0;
    virtual AdHandle createBanner(const std::string& unit) = 0;  // standard size, top of screen
    virtual void loadBanner(AdHandle h) = 0;
    virtual void showBanner(AdHandle h) = 0;
    virtual void hideBanner(AdHandle h) = 0;
    // A banner is on the screen now (the top strip), so the game keeps its top clear.
    virtual bool bannerShowing() const { return false; }
    // The banner's height in canvas units of the 1280x720 reference while it shows (and of the
    // upright reference on a portrait screen: a banner keeps its size when the phone turns).
    static constexpr float kBannerHeight = 72;
    // The most recent calls (the oldest half goes once 4096 are kept), for tests and dumps.
    const std::vector<AdCall>& calls() const { return calls_; }
    static constexpr std::size_t kMaxRecorded = 4096;

  protected:
    std::vector<AdCall> calls_;
};

}  // namespace game
