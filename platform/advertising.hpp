#pragma once
#include <functional>
#include <memory>
#include <optional>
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

// Ads the app draws itself, as views of its scene (a form with no ad network shows the app's own
// cards). The form keeps the rules (when a card may close, when a reward is earned); the app's
// view asks it what is on screen and hands it the user's close.
class AdCards {
  public:
    struct Card {
        std::string title;
        std::string text;
    };
    enum class Kind { Interstitial, Rewarded };
    struct FullScreen {
        Kind kind = Kind::Interstitial;
        Card card;
        bool canClose = false;
        int secondsLeft = 0;  // the rewarded card's countdown, whole seconds (0 once earned)
        bool earned = false;
    };

    virtual ~AdCards() = default;
    // Answers the loads that fell due and ends a countdown that ran out; the view calls it once a
    // frame and at nextChange().
    virtual void update() = 0;
    [[nodiscard]] virtual std::optional<Card> banner() const = 0;
    [[nodiscard]] virtual std::optional<FullScreen> fullScreen() const = 0;
    // Closes the open card when it may be closed; says whether it did.
    virtual bool close() = 0;
    // When what the cards show next changes with no event to say so (an answer, the banner's next
    // card, the close control, the countdown's next second); infinity when nothing waits.
    [[nodiscard]] virtual double nextChange() const = 0;
};

class Advertising {
  public:
    virtual ~Advertising() = default;
    virtual void initialize(std::function<void()> onComplete) = 0;
    virtual std::unique_ptr<BannerAd> createBanner(const std::string& unit, AdSize size,
                                                   AdPosition position) = 0;
    virtual std::unique_ptr<FullScreenAd> createInterstitial(const std::string& unit) = 0;
    virtual std::unique_ptr<FullScreenAd> createRewarded(const std::string& unit) = 0;
    // The cards the app draws, or null where the ad network draws its own.
    [[nodiscard]] virtual AdCards* cards() { return nullptr; }
};

}  // namespace pm::platform
