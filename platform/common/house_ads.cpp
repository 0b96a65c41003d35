/*
 * Runs made-up ads from in-app cards, with a clock and the UI queue standing in for a network. A
 * load files a timed answer; update() moves the due ones to the queue, and the queued call marks
 * the ad loaded and fires its handler. Ads are known by id in a map, so a queued call can find
 * that its ad has gone. Showing needs a load that has been answered. One banner and one
 * full-screen card can be up at a time, and what they display is worked out from the time since
 * they were shown, so update() must keep being called for loads and rewards to arrive.
 */
#include "platform/common/house_ads.hpp"

#include "core/message_catalog.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pm::platform {

// Every ad object registers with the service so that answers arriving after it is gone are
// dropped instead of reaching a destroyed object.
class HouseAds::Ad {
  public:
    Ad(HouseAds& s, std::optional<Kind> kind) : s_(s), kind_(kind), id_(s.add(this)) {}
    virtual ~Ad() { s_.remove(id_); }
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;
    // Lets post() reach the handlers, which live in the public ad interface rather than in this
    // base.
    [[nodiscard]] virtual AdEvents& eventsOf() = 0;
    [[nodiscard]] int id() const { return id_; }
    [[nodiscard]] std::optional<Kind> kind() const { return kind_; }
    bool loaded = false;

  protected:
    HouseAds& s_;

  private:
    std::optional<Kind> kind_;  // none for the banner
    int id_;
};

class HouseAds::Banner final : public BannerAd, public HouseAds::Ad {
  public:
    explicit Banner(HouseAds& s) : Ad(s, std::nullopt) {}
    AdEvents& eventsOf() override { return events; }
    void load() override { s_.load(*this); }
    void show() override {
        if (!loaded) return;
        s_.banner_ = id();
        // The counter is shared with full-screen cards, so each showing of either sort starts one
        // card further on. Showing again also restarts the card period.
        s_.bannerFirstCard_ = s_.shows_++;
        s_.bannerSince_ = s_.clock_.monotonic();
    }
    void destroy() override {
        // Another banner may have taken the place since; that one stays up.
        if (s_.banner_ == id()) s_.banner_.reset();
    }
};

class HouseAds::FullScreenCard final : public FullScreenAd, public HouseAds::Ad {
  public:
    FullScreenCard(HouseAds& s, Kind kind) : Ad(s, kind) {}
    AdEvents& eventsOf() override { return events; }
    void load() override { s_.load(*this); }
    [[nodiscard]] bool isLoaded() const override { return loaded; }
    void show() override { s_.showFullScreen(*this); }
};

const std::vector<AdCards::Card>& HouseAds::allCards() {
    static const std::vector<Card> kCards{
        {core::translatable("Pace every push-up"),
         core::translatable("Metronome mode times down, hold and up for you, with a cue for each.")},
        {core::translatable("One photo a day"),
         core::translatable("Take the day's photo and set any two days side by side.")},
        {core::translatable("Never miss a day"),
         core::translatable("Choose a reminder in Reminders and Pressmark nudges you.")},
        {core::translatable("1000 a day"),
         core::translatable("Every session and every count you enter by hand adds up to the day's goal.")},
    };
    return kCards;
}

HouseAds::HouseAds(UiQueue& queue, const Clock& clock, DebugLog& log, bool enabled)
    : queue_(queue), clock_(clock), log_(log), enabled_(enabled) {}

HouseAds::~HouseAds() = default;

int HouseAds::add(Ad* ad) {
    const int id = nextId_++;
    // Ids count up and are not reused, so a late answer cannot reach a newer ad.
    ads_[id] = ad;
    return id;
}

void HouseAds::remove(int id) {
    ads_.erase(id);
    // An ad destroyed while showing takes its card off the screen, with no closed event.
    if (banner_ == id) banner_.reset();
    if (open_ && open_->ad == id) open_.reset();
}

void HouseAds::initialize(std::function<void()> onComplete) {
    if (onComplete) queue_.post(std::move(onComplete));
}

std::unique_ptr<BannerAd> HouseAds::createBanner(const std::string&, AdSize, AdPosition) {
    return std::make_unique<Banner>(*this);
}

std::unique_ptr<FullScreenAd> HouseAds::createInterstitial(const std::string&) {
    return std::make_unique<FullScreenCard>(*this, Kind::Interstitial);
}

std::unique_ptr<FullScreenAd> HouseAds::createRewarded(const std::string&) {
    return std::make_unique<FullScreenCard>(*this, Kind::Rewarded);
}

void HouseAds::post(int ad, std::function<void()> AdEvents::*event, bool marksLoaded) {
    queue_.post([this, ad, event, marksLoaded] {
        const auto it = ads_.find(ad);
        if (it == ads_.end()) return;
        // Set before the handler runs, so a handler for the loaded event can show the ad at once.
        if (marksLoaded) it->second->loaded = true;
        // Handlers are looked up now: the app may attach them after asking.
        const auto& handler = it->second->eventsOf().*event;
        if (handler) handler();
    });
}

void HouseAds::answerLater(int ad, std::function<void()> AdEvents::*event, bool marksLoaded) {
    answers_.push_back({clock_.monotonic() + kLoadDelay, ad, event, marksLoaded});
}

void HouseAds::load(Ad& ad) {
    if (!enabled_) {
        // Said once, however many loads follow.
        if (!saidOff_) log_.log("ads: turned off (--no-ads); nothing loads");
        saidOff_ = true;
        return;
    }
    answerLater(ad.id(), &AdEvents::loaded, true);
}

void HouseAds::showFullScreen(FullScreenCard& ad) {
    // An ad refused because another is open keeps its loaded flag and can be shown later.
    if (!ad.loaded || open_) {
        post(ad.id(), &AdEvents::failedToShow);
        return;
    }
    ad.loaded = false;  // one load, one showing
    open_ = Open{*ad.kind(), ad.id(), clock_.monotonic(), shows_++ % allCards().size()};
    post(ad.id(), &AdEvents::opening);
}

void HouseAds::update() {
    const double now = clock_.monotonic();
    // In the order they were asked for; an answer posted here arrives at the next drain.
    std::vector<Answer> due;
    std::erase_if(answers_, [&](const Answer& a) {
        if (a.due > now) return false;
        due.push_back(a);
        return true;
    });
    for (const auto& a : due) post(a.ad, a.event, a.marksLoaded);
    if (open_ && open_->kind == Kind::Rewarded && !open_->earned &&
        now - open_->since >= kRewardSeconds) {
        // Marked before posting, so later updates do not give the reward again for this showing.
        open_->earned = true;
        post(open_->ad, &AdEvents::earnedReward);
    }
}

double HouseAds::nextAnswerDue() const {
    double due = std::numeric_limits<double>::infinity();
    for (const auto& a : answers_) due = std::min(due, a.due);
    return due;
}

bool HouseAds::canClose() const {
    if (!open_) return false;
    if (open_->kind == Kind::Rewarded) return true;  // early, it earns nothing
    return clock_.monotonic() - open_->since >= kCloseAfter;
}

int HouseAds::secondsLeft() const {
    if (!open_ || open_->kind != Kind::Rewarded || open_->earned) return 0;
    const double left = kRewardSeconds - (clock_.monotonic() - open_->since);
    // Rounded up: 1.2 s in, 3.8 s remain and 4 is shown. It holds at 1 until update() marks the
    // reward earned, since 0 means no countdown.
    return std::max(1, static_cast<int>(std::ceil(left)));
}

std::optional<AdCards::FullScreen> HouseAds::fullScreen() const {
    if (!open_) return std::nullopt;
    return FullScreen{open_->kind, allCards()[open_->card], canClose(), secondsLeft(),
                      open_->earned};
}

double HouseAds::nextBannerTurn() const {
    if (!banner_) return std::numeric_limits<double>::infinity();
    const double shown = std::max(0.0, clock_.monotonic() - bannerSince_);
    // The next multiple of the period, strictly ahead: 45 s after showing, floor(2.25) + 1 = 3
    // periods, so the turn comes at 60 s.
    return bannerSince_ + (std::floor(shown / kCardPeriod) + 1) * kCardPeriod;
}

std::optional<AdCards::Card> HouseAds::banner() const {
    if (!banner_) return std::nullopt;
    const auto turns =
        static_cast<std::size_t>(std::max(0.0, (clock_.monotonic() - bannerSince_) / kCardPeriod));
    // With first card 3 and 45 s shown, two turns have passed: (3 + 2) % 4 gives card 1.
    return allCards()[(bannerFirstCard_ + turns) % allCards().size()];
}

double HouseAds::nextChange() const {
    // The earliest of all pending changes. With 4 seconds left on a rewarded card, the next one is
    // at 5 - 3 = 2 s after it opened; with 1 left it is at 5 s, when the reward falls due.
    double next = std::min(nextAnswerDue(), nextBannerTurn());
    if (!open_) return next;
    if (open_->kind == Kind::Interstitial && !canClose())
        next = std::min(next, open_->since + kCloseAfter);
    // The countdown shows whole seconds: the next change is where the next one begins.
    if (const int left = secondsLeft(); left > 0)
        next = std::min(next, open_->since + kRewardSeconds - (left - 1));
    return next;
}

bool HouseAds::close() {
    if (!canClose()) return false;
    // Copied out because the reset below discards it. The closed event comes later through the
    // queue, when the place is already free for another card.
    const int ad = open_->ad;
    open_.reset();
    post(ad, &AdEvents::closed);
    return true;
}

}  // namespace pm::platform
