#pragma once
#include <functional>
#include <memory>
#include <string>

namespace pm::platform {

enum class AdSize { SmartBanner };
enum class AdPosition { Bottom, Top };

// Every event reaches its handler on the UI thread, between frames.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void()> failedToLoad;
    std::function<void()> opening;
    std::function<void()> failedToShow;
    std::function<void()> earnedReward;
    std::function<void()> closed;
};

class BannerAd {
  public:
    virtual ~BannerAd() = default;
    AdEvents events;
    virtual void load() = 0;
    virtual void show() = 0;
    virtual void destroy() = 0;
};

// Interstitials and rewarded ads count as loaded from a successful load until shown.
class FullScreenAd {
  public:
    virtual ~FullScreenAd() = default;
    AdEvents events;
    virtual void load() = 0;
    [[nodiscard]] virtual bool isLoaded() const = 0;
    virtual void show() = 0;
};

class Advertising {
  public:
    virtual ~Advertising() = default;
    virtual void initialize(std::function<void()> onComplete) = 0;
    virtual std::unique_ptr<BannerAd> createBanner(const std::string& unit, AdSize size,
                                                   AdPosition position) = 0;
    virtual std::unique_ptr<FullScreenAd> createInterstitial(const std::string& unit) = 0;
    virtual std::unique_ptr<FullScreenAd> createRewarded(const std::string& unit) = 0;
};

}  // namespace pm::platform
