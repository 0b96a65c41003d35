/*
 * Simulates an ad service whose outcomes are set by the fill and earnOnShow switches. Creating,
 * loading and showing an ad write to the service's shared log and counters at once, while the
 * answers are posted to its UI queue and reach the handlers only when that queue is run. Ads hold
 * a reference to the service, so it must outlive them.
 */
#include "platform/headless/scripted_ads.hpp"

namespace pm::platform::headless {

namespace {

// Handlers are looked up when the answer arrives, not when it was asked for: the app may attach
// them after calling load(). The ad objects live as long as the run that drained the queue.
void fire(UiQueue& q, const AdEvents& events, std::function<void()> AdEvents::*which) {
    q.post([&events, which] {
        if (events.*which) (events.*which)();
    });
}

class Banner final : public BannerAd {
  public:
    explicit Banner(ScriptedAdvertising& s) : s_(s) {}
    void load() override {
        ++s_.bannerLoads;
        s_.log.push_back("load banner");
        // The outcome is chosen when load() is called, so changing fill afterwards does not alter
        // an answer already queued.
        fire(s_.queue(), events, s_.fill ? &AdEvents::loaded : &AdEvents::failedToLoad);
    }
    void show() override {
        ++s_.bannerShows;
        s_.log.push_back("show banner");
    }
    void destroy() override { s_.log.push_back("destroy banner"); }

  private:
    ScriptedAdvertising& s_;
};

class FullScreen final : public FullScreenAd {
  public:
    FullScreen(ScriptedAdvertising& s, bool rewarded) : s_(s), rewarded_(rewarded) {}
    void load() override {
        ++(rewarded_ ? s_.rewardedLoads : s_.interstitialLoads);
        s_.log.push_back(std::string("load ") + kind());
        // The answer arrives later; the flag goes up with it.
        if (s_.fill) {
            // Until the queue is run isLoaded() stays false, so a show() straight after load()
            // fails. The flag is set before the handler is called, which lets a loaded handler
            // show the ad itself.
            s_.queue().post([this] {
                loaded_ = true;
                if (events.loaded) events.loaded();
            });
        } else {
            fire(s_.queue(), events, &AdEvents::failedToLoad);
        }
    }
    [[nodiscard]] bool isLoaded() const override { return loaded_; }
    void show() override {
        s_.log.push_back(std::string("show ") + kind());
        // A show with nothing loaded is logged and answered with failedToShow, but not counted.
        if (!loaded_) {
            fire(s_.queue(), events, &AdEvents::failedToShow);
            return;
        }
        // One load serves one show; the next show() needs another load.
        loaded_ = false;
        ++(rewarded_ ? s_.rewardedShows : s_.interstitialShows);
        // The queue keeps the order of posting, so the app sees opening, then the reward if one is
        // earned, then closed.
        fire(s_.queue(), events, &AdEvents::opening);
        if (rewarded_ && s_.earnOnShow) fire(s_.queue(), events, &AdEvents::earnedReward);
        fire(s_.queue(), events, &AdEvents::closed);
    }

  private:
    [[nodiscard]] const char* kind() const { return rewarded_ ? "rewarded" : "interstitial"; }
    ScriptedAdvertising& s_;
    bool rewarded_;
    bool loaded_ = false;
};

}  // namespace

void ScriptedAdvertising::initialize(std::function<void()> onComplete) {
    log.push_back("initialize");
    // Completion also waits for the queue, so it never runs inside initialize().
    if (onComplete) queue_.post(std::move(onComplete));
}

std::unique_ptr<BannerAd> ScriptedAdvertising::createBanner(const std::string& unit, AdSize,
                                                            AdPosition position) {
    log.push_back("create banner " + unit + (position == AdPosition::Bottom ? " bottom" : " top"));
    return std::make_unique<Banner>(*this);
}

std::unique_ptr<FullScreenAd> ScriptedAdvertising::createInterstitial(const std::string& unit) {
    log.push_back("create interstitial " + unit);
    return std::make_unique<FullScreen>(*this, false);
}

std::unique_ptr<FullScreenAd> ScriptedAdvertising::createRewarded(const std::string& unit) {
    log.push_back("create rewarded " + unit);
    return std::make_unique<FullScreen>(*this, true);
}

}  // namespace pm::platform::headless
