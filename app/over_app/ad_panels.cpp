/*
 * Copies the state of the advertisement cards onto the banner, interstitial and rewarded panels.
 * start fetches the cards once; after that refresh does all the work, called from update, from
 * CloseAd and from a step it schedules for the cards' next change. Without cards the panels are
 * left untouched.
 */
#include "app/over_app/ad_panels.hpp"

#include <cmath>
#include <string>

namespace pm::app {

void AdPanels::describe(engine::Description& d) {
    d.bind("AdBanner", AdBanner);
    d.bind("BannerTitle", BannerTitle);
    d.bind("BannerText", BannerText);
    d.bind("AdInterstitial", AdInterstitial);
    d.bind("InterstitialTitle", InterstitialTitle);
    d.bind("InterstitialText", InterstitialText);
    d.bind("InterstitialWait", InterstitialWait);
    d.bind("InterstitialClose", InterstitialClose);
    d.bind("AdRewarded", AdRewarded);
    d.bind("RewardedTitle", RewardedTitle);
    d.bind("RewardedText", RewardedText);
    d.bind("CountdownText", CountdownText);
    d.bind("EarnedText", EarnedText);
    d.handler("CloseAd", [this] { CloseAd(); });
    d.step("refresh", [this] {
        // The scheduled step has just been used up. Clearing its time first lets refresh schedule
        // again even if the next change is reported at the same time.
        refreshAt_ = 0;
        refresh();
    });
}

void AdPanels::start() {
    cards_ = services().ads->cards();
    refresh();
}

void AdPanels::update() {
    refresh();
}

void AdPanels::CloseAd() {
    if (cards_) cards_->close();
    refresh();
}

void AdPanels::refresh() {
    if (!cards_) return;
    // Comes before the reads below, so the panels show the state after this update.
    cards_->update();
    const auto banner = cards_->banner();
    AdBanner->setShown(banner.has_value());
    if (banner) {
        BannerTitle->setText(services().tr(banner->title));
        BannerText->setText(services().tr(banner->text));
    }
    const auto open = cards_->fullScreen();
    // An open card has one kind, so at most one of the two full-screen panels is shown; with none
    // open both are hidden.
    const bool interstitial = open && open->kind == platform::AdCards::Kind::Interstitial;
    const bool rewarded = open && open->kind == platform::AdCards::Kind::Rewarded;
    AdInterstitial->setShown(interstitial);
    AdRewarded->setShown(rewarded);
    if (interstitial) {
        InterstitialTitle->setText(services().tr(open->card.title));
        InterstitialText->setText(services().tr(open->card.text));
        InterstitialWait->setShown(!open->canClose);
        InterstitialClose->setShown(open->canClose);
    }
    if (rewarded) {
        RewardedTitle->setText(services().tr(open->card.title));
        RewardedText->setText(services().tr(open->card.text));
        CountdownText->setShown(!open->earned);
        CountdownText->setText(core::fillIn(services().tr("Reward in {seconds} s"),
                                            {{"seconds", std::to_string(open->secondsLeft)}}));
        EarnedText->setShown(open->earned);
    }
    // What changes with no event (the banner's next card, the close control, the countdown) wakes
    // a loop at rest through the scheduler.
    const double next = cards_->nextChange();
    // The wake-up for this time is already scheduled. Since refresh runs on every update, this
    // avoids cancelling and scheduling it anew each time.
    if (next == refreshAt_) return;
    cancel("refresh");
    refreshAt_ = 0;
    // A time that is not finite means no wake-up is scheduled.
    if (std::isfinite(next)) {
        // Turns a point in time into a delay: at 12.5 a change due at 15 waits 2.5 s, and one
        // already past waits 0 rather than a negative time.
        schedule("refresh", std::max(0.0, next - now()));
        refreshAt_ = next;
    }
}

}  // namespace pm::app
