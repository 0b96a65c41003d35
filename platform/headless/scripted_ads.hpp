#pragma once
#include <string>
#include <vector>

#include "platform/advertising.hpp"
#include "platform/ui_queue.hpp"

namespace pm::platform::headless {

// Advertisements whose loads succeed or fail as a test says; every answer arrives through the UI
// queue, as a real service's would. Shows are counted per kind.
class ScriptedAdvertising final : public Advertising {
  public:
    explicit ScriptedAdvertising(UiQueue& queue) : queue_(queue) {}

    void initialize(std::function<void()> onComplete) override;
    std::unique_ptr<BannerAd> createBanner(const std::string& unit, AdSize size,
                                           AdPosition position) override;
    std::unique_ptr<FullScreenAd> createInterstitial(const std::string& unit) override;
    std::unique_ptr<FullScreenAd> createRewarded(const std::string& unit) override;

    bool fill = true;        // loads succeed
    bool earnOnShow = true;  // a rewarded ad that is shown earns its reward, then closes
    int bannerShows = 0, interstitialShows = 0, rewardedShows = 0;
    int bannerLoads = 0, interstitialLoads = 0, rewardedLoads = 0;
    std::vector<std::string> log;  // "create banner <unit>", "load interstitial", ...

    UiQueue& queue() { return queue_; }

  private:
    UiQueue& queue_;
};

}  // namespace pm::platform::headless
