#pragma once
// Advertising where there is no ad network: Pressmark's own "house ads", cards about the app's
// features, drawn by the app's own views (AdCards). The banner is one card across the bottom of
// the screen; the interstitial is a full-screen card whose close control appears after 2 s; the
// rewarded one is a 5-second card with a countdown that earns its reward only when the countdown
// ends (closing it early earns nothing). Loads answer after a short delay through the UI queue,
// as a network's would, and with ads turned off (--no-ads) no load ever answers.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/advertising.hpp"
#include "platform/clock.hpp"
#include "platform/debug_log.hpp"
#include "platform/ui_queue.hpp"

namespace pm::platform {

class HouseAds final : public Advertising, public AdCards {
  public:
    [[nodiscard]] static const std::vector<Card>& allCards();

    static constexpr double kLoadDelay = 0.4;      // seconds a load takes to answer
    static constexpr double kCloseAfter = 2.0;     // the interstitial's close control appears
    static constexpr double kRewardSeconds = 5.0;  // the rewarded card's countdown
    static constexpr double kCardPeriod = 20.0;    // the banner moves to the next card

    HouseAds(UiQueue& queue, const Clock& clock, DebugLog& log, bool enabled = true);
    ~HouseAds() override;
    HouseAds(const HouseAds&) = delete;
    HouseAds& operator=(const HouseAds&) = delete;

    void initialize(std::function<void()> onComplete) override;
    std::unique_ptr<BannerAd> createBanner(const std::string& unit, AdSize size,
                                           AdPosition position) override;
    std::unique_ptr<FullScreenAd> createInterstitial(const std::string& unit) override;
    std::unique_ptr<FullScreenAd> createRewarded(const std::string& unit) override;
    [[nodiscard]] AdCards* cards() override { return this; }

    void update() override;
    [[nodiscard]] std::optional<Card> banner() const override;
    [[nodiscard]] std::optional<FullScreen> fullScreen() const override;
    bool close() override;
    [[nodiscard]] double nextChange() const override;

    // When update() next has an answer to deliver; infinity when none waits.
    [[nodiscard]] double nextAnswerDue() const;
    // When the banner next moves to another card; infinity while none is shown.
    [[nodiscard]] double nextBannerTurn() const;

  private:
    class Ad;
    class Banner;
    class FullScreenCard;
    struct Open {
        Kind kind;
        int ad;
        double since;
        std::size_t card;
        bool earned = false;
    };
    struct Answer {
        double due;
        int ad;
        std::function<void()> AdEvents::*event;
        bool marksLoaded;
    };

    int add(Ad* ad);
    void remove(int id);
    // Fires that event of that ad through the UI queue, if the ad still exists by then.
    void post(int ad, std::function<void()> AdEvents::*event, bool marksLoaded = false);
    void answerLater(int ad, std::function<void()> AdEvents::*event, bool marksLoaded);
    void load(Ad& ad);
    void showFullScreen(FullScreenCard& ad);
    [[nodiscard]] bool canClose() const;
    [[nodiscard]] int secondsLeft() const;

    UiQueue& queue_;
    const Clock& clock_;
    DebugLog& log_;
    bool enabled_;
    bool saidOff_ = false;
    int nextId_ = 1;
    std::map<int, Ad*> ads_;
    std::vector<Answer> answers_;
    std::optional<Open> open_;
    std::optional<int> banner_;  // the banner shown
    std::size_t bannerFirstCard_ = 0;
    double bannerSince_ = 0;
    std::size_t shows_ = 0;
};

}  // namespace pm::platform
