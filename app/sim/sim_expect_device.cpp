// The runner's expectations on the device's services: the notifications scheduled and the
// channels registered (the device keeps both across restarts, as a phone does), and the loads
// the advertising service was asked for in this run.
#include <cmath>

#include "core/reminder_rule.hpp"

#include "app/sim/sim_world.hpp"

namespace pm::app::sim {

namespace {

// How a reminder repeats, as expectations name it: "every MINUTES" or "daily HH:MM", then
// " quiet HH:MM HH:MM" when it has quiet hours.
std::string repeatOf(const platform::RepeatingNotification& n) {
    std::string r = n.dailyAt ? "daily " + core::formatMinuteOfDay(*n.dailyAt)
                              : "every " + shortNumber(n.repeatIntervalSeconds / 60);
    if (n.quietHours)
        r += " quiet " + core::formatMinuteOfDay(n.quietHours->from) + " " +
             core::formatMinuteOfDay(n.quietHours->to);
    return r;
}

std::string describe(const platform::headless::RecordingNotifications::Scheduled& s) {
    const auto& n = s.notification;
    auto fire = n.fireTime;
    fire.microsecond = 0;  // to the second, as expectations name it
    return quotedText(n.title) + " " + quotedText(n.text) + " at " + fire.toIsoString() + " " +
           repeatOf(n) + " on channel " + quotedText(s.channel);
}

// The time words of an expectation, checked and written back as "HH:MM".
std::string timeWord(const Word& w, int line) {
    const auto m = core::parseWrittenMinuteOfDay(w.text);
    if (!m) throw ScriptError(line, "not a time HH:MM: " + w.text);
    return core::formatMinuteOfDay(*m);
}

}  // namespace

bool SimWorld::expectDevice(const Command& c) {
    const auto& w = c.words;
    const std::string& what = w[1].text;
    const auto& device = device_.notifications;
    auto fail = [&](const std::string& expected, const std::string& found) {
        throw Failure("expected " + expected + ", found " + found);
    };
    if (what == "notifications") {
        if (w.size() != 3) throw ScriptError(c.line, "usage: expect notifications N");
        const auto n = static_cast<std::size_t>(numberOf(w[2], c.line));
        if (device.scheduled.size() != n)
            fail(std::to_string(n) + " pending notifications",
                 std::to_string(device.scheduled.size()));
    } else if (what == "notification") {
        if ((w.size() != 9 && w.size() != 12) || !w[2].quoted || !w[3].quoted ||
            w[4].text != "at" || (w[7].text != "every" && w[7].text != "daily") ||
            (w.size() == 12 && w[9].text != "quiet"))
            throw ScriptError(c.line,
                              "usage: expect notification \"TITLE\" \"TEXT\" at "
                              "yyyy-MM-dd HH:mm:ss every MINUTES|daily HH:MM "
                              "[quiet HH:MM HH:MM]");
        const auto at = core::LocalDateTime::parseIso(w[5].text + " " + w[6].text);
        // Minutes are compared as numbers ("every 60" and "every 60.0" alike), by their text.
        std::string repeat = w[7].text == "every" ? "every " + shortNumber(numberOf(w[8], c.line))
                                                  : "daily " + timeWord(w[8], c.line);
        if (w.size() == 12)
            repeat += " quiet " + timeWord(w[10], c.line) + " " + timeWord(w[11], c.line);
        std::string pending;
        for (const auto& s : device.scheduled) {
            auto fire = s.notification.fireTime;
            fire.microsecond = 0;  // to the second
            if (s.notification.title == w[2].text && s.notification.text == w[3].text &&
                fire == at && repeatOf(s.notification) == repeat && s.channel == "1")
                return true;
            pending += "\n    " + describe(s);
        }
        fail("a pending notification " + quotedText(w[2].text) + " " + quotedText(w[3].text) +
                 " at " + at.toIsoString() + " " + repeat + " on channel \"1\"",
             pending.empty() ? "none pending" : "these:" + pending);
    } else if (what == "channel") {
        if (w.size() != 4 || !w[2].quoted || !w[3].quoted)
            throw ScriptError(c.line, "usage: expect channel \"ID\" \"NAME\"");
        std::string found;
        for (const auto& ch : device.channels) {
            if (ch.id == w[2].text && ch.name == w[3].text) return true;
            found += " " + quotedText(ch.id) + " " + quotedText(ch.name);
        }
        fail("channel " + quotedText(w[2].text) + " " + quotedText(w[3].text),
             found.empty() ? "no channel" : "channels" + found);
    } else if (what == "loads") {
        if (w.size() != 4)
            throw ScriptError(c.line, "usage: expect loads banner|interstitial|rewarded N");
        const auto& ads = scriptedAds();
        const int n = static_cast<int>(numberOf(w[3], c.line));
        const int found = w[2].text == "banner"         ? ads.bannerLoads
                          : w[2].text == "interstitial" ? ads.interstitialLoads
                          : w[2].text == "rewarded"
                              ? ads.rewardedLoads
                              : throw ScriptError(c.line, "banner, interstitial or rewarded");
        if (found != n)
            fail(std::to_string(n) + " loads of the " + w[2].text, std::to_string(found));
    } else {
        return false;
    }
    return true;
}

}  // namespace pm::app::sim
