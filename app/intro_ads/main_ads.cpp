// The banner, the interstitial shown after a recording, and the rewarded advertisement that hides
// the watermark. All three are requested once at start; only a failed banner is requested again.
#include "app/daily_log/main.hpp"

namespace pm::app {

void Main::initializeAds() {
    // Nothing waits for the initialisation: the requests follow at once.
    services().ads->initialize([] {});
}

void Main::RequestBanner() {
    if (bannerView) {
        bannerView->destroy();
        // A failed banner asks for its successor from inside its own event: it must outlive
        // that call, so it is released only when the next one is replaced.
        retiredBanner = std::move(bannerView);
    }
    bannerView = services().ads->createBanner(bannerUnitId, platform::AdSize::SmartBanner,
                                              platform::AdPosition::Bottom);
    bannerView->events.loaded = [this] { HandleOnAdLoaded(); };
    bannerView->events.failedToLoad = [this] { HandleOnAdFailedToLoad(); };
    bannerView->load();
}

void Main::HandleOnAdLoaded() {
    if (bannerView) bannerView->show();
}

void Main::HandleOnAdFailedToLoad() {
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
