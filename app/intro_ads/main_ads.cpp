// The banner, the interstitial shown after a recording, and the rewarded advertisement that hides
// the watermark. All three are requested once at start; only a failed banner is requested again.
#include <algorithm>

#include "app/daily_log/main.hpp"

namespace pm::app {

namespace {
// A failed banner is asked for again after a pause that doubles with every failure in a row, so
// a network that keeps failing costs a request a minute rather than one a frame.
constexpr double kFirstBannerRetry = 1.0;
constexpr double kLongestBannerRetry = 60.0;
}  // namespace

void Main::initializeAds() {
    // Nothing waits for the initialisation: the requests follow at once.
    services().ads->initialize([] {});
}

void Main::RequestBanner() {
    if (bannerView) {
        bannerView->destroy();
        // Events of the old banner may still be on their way: it is released only when the
        // next one is replaced.
        retiredBanner = std::move(bannerView);
    }
    bannerView = services().ads->createBanner(bannerUnitId, platform::AdSize::SmartBanner,
                                              platform::AdPosition::Bottom);
    bannerView->events.loaded = [this] { HandleOnAdLoaded(); };
    bannerView->events.failedToLoad = [this] { HandleOnAdFailedToLoad(); };
    bannerView->load();
}

void Main::HandleOnAdLoaded() {
    bannerRetryDelay = kFirstBannerRetry;
    if (bannerView) bannerView->show();
}

void Main::HandleOnAdFailedToLoad() {
    // A routine rather than a scheduled step: the end of a session cancels every step of Main.
    const double delay = bannerRetryDelay;
    bannerRetryDelay = std::min(bannerRetryDelay * 2, kLongestBannerRetry);
    startRoutine(requestBannerAfter(delay));
}

engine::Routine Main::requestBannerAfter(double seconds) {
    co_await engine::WaitForSeconds{seconds};
    RequestBanner();
}

void Main::DoRewardedAdStuff() {
    rewardedAd = services().ads->createRewarded(rewardedUnitId);
    rewardedAd->load();
    // The events arrive later, on the UI thread, so attaching after the load is in time.
    auto& events = rewardedAd->events;
    events.loaded = [this] { HandleRewardedAdLoaded(); };
    events.failedToLoad = [this] { HandleRewardedAdFailedToLoad(); };
    events.opening = [this] { HandleRewardedAdOpening(); };
    events.failedToShow = [this] { HandleRewardedAdFailedToShow(); };
    events.earnedReward = [this] { HandleUserEarnedReward(); };
    events.closed = [this] { HandleRewardedAdClosed(); };
}

void Main::HandleRewardedAdLoaded() {
    RemoveWatermarkButton->setInteractable(true);
}
void Main::HandleRewardedAdFailedToLoad() {}
void Main::HandleRewardedAdOpening() {
    RemoveWatermarkButton->setInteractable(false);
}
void Main::HandleRewardedAdFailedToShow() {}
void Main::HandleRewardedAdClosed() {}
void Main::HandleUserEarnedReward() {
    WaterMarkText->setShown(false);
}

void Main::UserChoseToWatchAd() {
    if (rewardedAd && rewardedAd->isLoaded()) rewardedAd->show();
}

void Main::RequestInterstitial() {
    interstitial = services().ads->createInterstitial(interstitialUnitId);
    interstitial->load();
}

// One load allows one showing: nothing requests another interstitial.
void Main::showInterstitialIfLoaded() {
    if (interstitial && interstitial->isLoaded()) interstitial->show();
}

}  // namespace pm::app
