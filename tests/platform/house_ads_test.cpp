#include "platform/common/house_ads.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/headless/capture_log.hpp"
#include "platform/headless/manual_clock.hpp"

namespace pm::platform {
namespace {

// The service on a manual clock; `at(t)` moves to t seconds and runs one frame's worth: the
// service's update, then the UI queue, as the desktop loop does.
struct HouseAdsTest : ::testing::Test {
    headless::ManualClock clock;
    headless::CaptureLog log;
    UiQueue queue;
    std::vector<std::string> events;

    void at(double t) {
        clock.set(t);
        ads->update();
        for (auto& fn : queue.take()) fn();
    }
    void record(AdEvents& e, const std::string& who) {
        e.loaded = [this, who] { events.push_back(who + " loaded"); };
        e.failedToLoad = [this, who] { events.push_back(who + " failed to load"); };
        e.opening = [this, who] { events.push_back(who + " opening"); };
        e.failedToShow = [this, who] { events.push_back(who + " failed to show"); };
        e.earnedReward = [this, who] { events.push_back(who + " earned"); };
        e.closed = [this, who] { events.push_back(who + " closed"); };
    }
    std::unique_ptr<HouseAds> ads = std::make_unique<HouseAds>(queue, clock, log);
};

TEST_F(HouseAdsTest, LoadsAnswerAfterADelayAndTheBannerShowsACard) {
    auto banner = ads->createBanner("u", AdSize::SmartBanner, AdPosition::Bottom);
    record(banner->events, "banner");
    banner->load();
    at(HouseAds::kLoadDelay - 0.01);
    EXPECT_TRUE(events.empty());
    at(HouseAds::kLoadDelay);
    EXPECT_EQ(events, std::vector<std::string>{"banner loaded"});
    EXPECT_FALSE(ads->banner());  // loaded, not yet shown
    banner->show();
    ASSERT_TRUE(ads->banner());
    const std::string first = ads->banner()->title;
    // The turn is a change on screen that no event brings, so the loop at rest is told its time.
    EXPECT_DOUBLE_EQ(ads->nextBannerTurn(), HouseAds::kLoadDelay + HouseAds::kCardPeriod);
    at(HouseAds::kLoadDelay + HouseAds::kCardPeriod);
    EXPECT_NE(ads->banner()->title, first);  // the next card
    EXPECT_DOUBLE_EQ(ads->nextBannerTurn(), HouseAds::kLoadDelay + 2 * HouseAds::kCardPeriod);
    banner->destroy();
    EXPECT_FALSE(ads->banner());
    EXPECT_EQ(ads->nextBannerTurn(), std::numeric_limits<double>::infinity());
}

TEST_F(HouseAdsTest, TheInterstitialClosesOnlyAfterTwoSecondsAndShowsOncePerLoad) {
    auto ad = ads->createInterstitial("u");
    record(ad->events, "i");
    ad->show();  // before any load
    ad->load();
    at(1);
    EXPECT_EQ(events, (std::vector<std::string>{"i failed to show", "i loaded"}));
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    EXPECT_FALSE(ad->isLoaded());
    at(1.5);
    ASSERT_TRUE(ads->fullScreen());
    EXPECT_EQ(ads->fullScreen()->kind, AdCards::Kind::Interstitial);
    EXPECT_FALSE(ads->fullScreen()->canClose);
    // The close control's appearance is a change no event brings: the view is told its time.
    EXPECT_DOUBLE_EQ(ads->nextChange(), 1 + HouseAds::kCloseAfter);
    EXPECT_FALSE(ads->close());
    at(2.99);
    ASSERT_TRUE(ads->fullScreen());
    at(3);
    EXPECT_TRUE(ads->fullScreen()->canClose);
    EXPECT_TRUE(ads->close());
    at(3.1);
    EXPECT_FALSE(ads->fullScreen());
    ad->show();  // a second showing needs a second load
    at(3.2);
    EXPECT_EQ(events, (std::vector<std::string>{"i failed to show", "i loaded", "i opening",
                                                "i closed", "i failed to show"}));
}

TEST_F(HouseAdsTest, TheRewardIsEarnedOnlyWhenTheCountdownEnds) {
    struct Case {
        double closeAt;  // seconds after opening
        bool earned;
    };
    for (const Case c : {Case{0.5, false}, Case{4.9, false}, Case{5.0, true}, Case{9, true}}) {
        events.clear();
        auto ad = ads->createRewarded("u");
        record(ad->events, "r");
        ad->load();
        at(clock.monotonic() + 1);
        const double opened = clock.monotonic();
        ad->show();
        at(opened + 0.01);
        EXPECT_EQ(ads->fullScreen()->secondsLeft, 5);
        // Each second of the countdown is a change on screen.
        EXPECT_DOUBLE_EQ(ads->nextChange(), opened + 1);
        at(opened + c.closeAt);
        EXPECT_TRUE(ads->close()) << c.closeAt;  // it may close at any time
        at(clock.monotonic() + 0.01);
        std::vector<std::string> expected{"r loaded", "r opening"};
        if (c.earned) expected.push_back("r earned");
        expected.push_back("r closed");
        EXPECT_EQ(events, expected) << c.closeAt;
    }
}

TEST_F(HouseAdsTest, TurnedOffNothingLoadsAndTheLogSaysSoOnce) {
    ads = std::make_unique<HouseAds>(queue, clock, log, false);
    auto banner = ads->createBanner("u", AdSize::SmartBanner, AdPosition::Bottom);
    auto rewarded = ads->createRewarded("u");
    record(banner->events, "banner");
    record(rewarded->events, "r");
    banner->load();
    rewarded->load();
    at(60);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(rewarded->isLoaded());
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(HouseAdsTest, AnAnswerForAnAdThatIsGoneIsDropped) {
    auto banner = ads->createBanner("u", AdSize::SmartBanner, AdPosition::Bottom);
    record(banner->events, "banner");
    banner->load();
    banner.reset();
    at(1);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace pm::platform
