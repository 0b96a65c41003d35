#pragma once
// Advertising on a desktop, which has no ad network: Pressmark's own "house ads", cards about the
// app's features. The banner is one card across the bottom of the screen; the interstitial is a
// full-screen card whose close control appears after 2 s; the rewarded one is a 5-second card
// with a countdown that earns its reward only when the countdown ends (closing it early earns
// nothing). Loads answer after a short delay through the UI queue, as a network's would, and with
// ads turned off (--no-ads) no load ever answers.
//
// While a full-screen card is open it takes every press; the front end routes the pointer here
// and draws the cards over the app.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/advertising.hpp"
#include "platform/clock.hpp"
#include "platform/debug_log.hpp"
#include "engine/placement.hpp"
#include "platform/ui_queue.hpp"

namespace pm::platform::desktop {

using engine::Box;

class HouseAds final : public Advertising {
  public:
    struct Card {
        const char* title;
        const char* text;
    };
    [[nodiscard]] static const std::vector<Card>& cards();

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

    // Answers the loads that fell due and ends the rewarded countdown; once a frame.
    void update();

    enum class Showing { None, Interstitial, Rewarded };
    [[nodiscard]] Showing showing() const { return open_ ? open_->kind : Showing::None; }
    // When update() next has an answer to deliver; infinity when none waits.
    [[nodiscard]] double nextAnswerDue() const;
    // When the banner next moves to another card (a change on screen without any event);
    // infinity while none is shown.
    [[nodiscard]] double nextBannerTurn() const;
    [[nodiscard]] bool canClose() const;
    // Whole seconds left on the rewarded card's countdown (0 once earned).
    [[nodiscard]] int secondsLeft() const;
    [[nodiscard]] bool rewardEarned() const { return open_ && open_->earned; }
    // The full-screen card's content, or the banner's; null when none is shown.
    [[nodiscard]] const Card* fullScreenCard() const;
    [[nodiscard]] const Card* bannerCard() const;
    // Closes the open card when it may be closed; says whether it did.
    bool close();

    // Where things lie on the 720 x 1280 screen.
    [[nodiscard]] static Box bannerBox();
    [[nodiscard]] static Box cardBox();
    [[nodiscard]] static Box closeBox();

    // Pointer input while a full-screen card is open: close acts on release over the close
    // control it was pressed on.
    void pointerDown(float x, float y);
    void pointerUp(float x, float y);
    [[nodiscard]] bool closeHeld() const { return closeHeld_; }

  private:
    class Ad;
    class Banner;
    class FullScreen;
    struct Open {
        Showing kind;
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
    void showFullScreen(FullScreen& ad);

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
    bool closeHeld_ = false;
};

}  // namespace pm::platform::desktop
