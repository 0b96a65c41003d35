#include "platform/desktop/reminder_schedule.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace pm::platform::desktop {

using nlohmann::json;

namespace {
constexpr int kVersion = 1;
constexpr std::int64_t kMicrosPerSecond = 1'000'000;
constexpr double kLongestRepeat = 1e10;

// An integer member within int. A float there (even 1e80) is not a file this app wrote, and
// converting it would be undefined.
int intMember(const json& j, const char* name) {
    const json& v = j.at(name);
    if (v.is_number_unsigned() && v.get<std::uint64_t>() <= std::numeric_limits<int>::max())
        return static_cast<int>(v.get<std::uint64_t>());
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        const auto n = v.get<std::int64_t>();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return static_cast<int>(n);
    }
    throw std::runtime_error(std::string("\"") + name + "\" is not a whole number in range");
}
}  // namespace

void ReminderSchedule::registerChannel(const NotificationChannel& c) {
    for (auto& known : channels)
        if (known.id == c.id) {
            known = c;
            return;
        }
    channels.push_back(c);
}

const NotificationChannel* ReminderSchedule::channel(const std::string& id) const {
    for (const auto& c : channels)
        if (c.id == id) return &c;
    return nullptr;
}

std::vector<ScheduledReminder> ReminderSchedule::takeDue(const core::LocalDateTime& now) {
    std::vector<ScheduledReminder> due;
    const std::int64_t nowTicks = now.ticks();
    for (auto it = reminders.begin(); it != reminders.end();) {
        auto& n = it->notification;
        const std::int64_t next = n.fireTime.ticks();
        if (next > nowTicks) {
            ++it;
            continue;
        }
        due.push_back(*it);
        const auto every = static_cast<std::int64_t>(
            std::llround(n.repeatIntervalSeconds * static_cast<double>(kMicrosPerSecond)));
        if (every <= 0) {
            it = reminders.erase(it);
            continue;
        }
        // Whole periods only, so the firings stay on their grid however long the gap was.
        const std::int64_t periods = (nowTicks - next) / every + 1;
        n.fireTime = core::LocalDateTime::fromTicks(next + periods * every);
        ++it;
    }
    return due;
}

std::optional<core::LocalDateTime> ReminderSchedule::nextFiring() const {
    std::optional<core::LocalDateTime> first;
    for (const auto& r : reminders)
        if (!first || r.notification.fireTime < *first) first = r.notification.fireTime;
    return first;
}

std::string ReminderSchedule::toJson() const {
    json j;
    j["version"] = kVersion;
    if (!dataRoot.empty()) j["dataRoot"] = dataRoot;
    j["channels"] = json::array();
    for (const auto& c : channels)
        j["channels"].push_back({{"id", c.id}, {"name", c.name}, {"importance", c.importance}});
    j["reminders"] = json::array();
    for (const auto& r : reminders) {
        const auto& n = r.notification;
        j["reminders"].push_back({{"channel", r.channel},
                                  {"title", n.title},
                                  {"text", n.text},
                                  {"icon", n.smallIcon},
                                  {"autoCancel", n.autoCancel},
                                  {"next", n.fireTime.toIsoString()},
                                  {"everySeconds", n.repeatIntervalSeconds}});
    }
    return j.dump(2) + "\n";
}

ReminderSchedule ReminderSchedule::fromJson(std::string_view text) {
    try {
        const json j = json::parse(text);
        if (intMember(j, "version") != kVersion)
            throw std::runtime_error("unknown version " + j.at("version").dump());
        ReminderSchedule s;
        if (j.contains("dataRoot")) s.dataRoot = j.at("dataRoot").get<std::string>();
        for (const auto& c : j.at("channels")) {
            NotificationChannel ch;
            ch.id = c.at("id").get<std::string>();
            ch.name = c.at("name").get<std::string>();
            ch.importance = intMember(c, "importance");
            s.channels.push_back(std::move(ch));
        }
        for (const auto& r : j.at("reminders")) {
            ScheduledReminder sr;
            sr.channel = r.at("channel").get<std::string>();
            auto& n = sr.notification;
            n.title = r.at("title").get<std::string>();
            n.text = r.at("text").get<std::string>();
            n.smallIcon = r.at("icon").get<std::string>();
            n.autoCancel = r.at("autoCancel").get<bool>();
            n.fireTime = core::LocalDateTime::parseIso(r.at("next").get<std::string>());
            n.repeatIntervalSeconds = r.at("everySeconds").get<double>();
            // Up to a few centuries, so the arithmetic on microseconds cannot overflow.
            if (!(n.repeatIntervalSeconds >= 0 && n.repeatIntervalSeconds <= kLongestRepeat))
                throw std::runtime_error("a repeat out of range");
            s.reminders.push_back(std::move(sr));
        }
        return s;
    } catch (const json::exception& e) {
        throw std::runtime_error(e.what());
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(e.what());
    }
}

}  // namespace pm::platform::desktop
