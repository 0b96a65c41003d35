#pragma once
// The app's own ad cards, for forms whose ads the app draws (house ads): the banner across the
// bottom and the full-screen interstitial and rewarded cards. The form keeps the rules (when a
// card may close, when the reward is earned); this view shows what it says is on screen, asks it
// again whenever that next changes, and hands it the user's close. A card over the app takes
// every tap it covers; the banner takes those of its strip.

#include "engine/controller.hpp"
#include "engine/widgets.hpp"
#include "platform/advertising.hpp"

namespace pm::app {

class AdPanels final : public engine::Controller {
  public:
    void describe(engine::Description& d) override;
    void start() override;
    void update() override;

    void CloseAd();

    engine::Widget* AdBanner = nullptr;
    engine::Label* BannerTitle = nullptr;
    engine::Label* BannerText = nullptr;
    engine::Widget* AdInterstitial = nullptr;
    engine::Label* InterstitialTitle = nullptr;
    engine::Label* InterstitialText = nullptr;
    engine::Widget* InterstitialWait = nullptr;  // "You can close this in a moment"
    engine::Widget* InterstitialClose = nullptr;
    engine::Widget* AdRewarded = nullptr;
    engine::Label* RewardedTitle = nullptr;
    engine::Label* RewardedText = nullptr;
    engine::Label* CountdownText = nullptr;
    engine::Widget* EarnedText = nullptr;

  private:
    // Shows what the cards say now and asks again when that next changes.
    void refresh();

    platform::AdCards* cards_ = nullptr;
    double refreshAt_ = 0;  // when the scheduled refresh runs; 0 when none is scheduled
};

}  // namespace pm::app
