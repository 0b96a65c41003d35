/*
 * Holds a set of reminders and their channels in memory, decides which are due at a given time,
 * and converts the whole set to and from JSON text. takeDue moves each reminder on in place, so
 * nextFiring called afterwards answers for the updated set. fromJson checks types and ranges while
 * it builds a local schedule, so a caller gets either a complete schedule or an exception. No file
 * or lock is touched here.
 */
#include "platform/desktop/reminder_schedule.hpp"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace pm::platform::desktop {

using nlohmann::json;

namespace {
constexpr int kVersion = 1;
// In seconds: 1e10 of them are 1e16 microseconds, well below the roughly 9.2e18 that a signed
// 64-bit count can hold.
constexpr double kLongestRepeat = 1e10;

// An integer member within int. A float there (even 1e80) is not a file this app wrote, and
// converting it would be undefined.
int intMember(const json& j, const char* name) {
    const json& v = j.at(name);
    // The parser stores non-negative integers as unsigned and negative ones as signed, so 4 is
    // taken here and -1 below. 3000000000 fails this limit and is kept out of the signed branch,
    // so it throws, as 4.0 does for being a float.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() <= std::numeric_limits<int>::max())
        return static_cast<int>(v.get<std::uint64_t>());
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        const auto n = v.get<std::int64_t>();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return static_cast<int>(n);
    }
    throw std::runtime_error(std::string("\"") + name + "\" is not a whole number in range");
}
// A time of day as toJson writes it, "HH:MM".
int timeMember(const json& v) {
    const auto text = v.get<std::string>();
    const auto minute = core::parseWrittenMinuteOfDay(text);
    if (!minute) throw std::runtime_error("\"" + text + "\" is not a time of day HH:MM");
    return *minute;
}
}  // namespace

// A known id is overwritten in place, so registering the same channel again adds no duplicate and
// picks up its new name and importance.
void ReminderSchedule::registerChannel(const NotificationChannel& c) {
    for (auto& known : channels)
        if (known.id == c.id) {
            known = c;
            return;
        }
    channels.push_back(c);
}

// The pointer leads into the channels vector: adding a channel may reallocate it and leave the
// pointer dangling, so copy what must last longer. Null means that no channel has this id.
const NotificationChannel* ReminderSchedule::channel(const std::string& id) const {
    for (const auto& c : channels)
        if (c.id == id) return &c;
    return nullptr;
}

// Only ever sets *changed to true, so the caller must start it at false. The result keeps the
// order of the reminders vector, which is not sorted by time.
std::vector<ScheduledReminder> ReminderSchedule::takeDue(const core::LocalDateTime& now,
                                                         bool* changed) {
    std::vector<ScheduledReminder> due;
    for (auto it = reminders.begin(); it != reminders.end();) {
        auto& n = it->notification;
        const auto step = core::stepFiring(n.rule(), n.fireTime, now);
        if (changed && step.changed(n.fireTime)) *changed = true;
        // The copy is made before fireTime moves on, so the caller sees the firing that fell due,
        // not the next one. It must also come before the erase, which destroys the original.
        if (step.show) due.push_back(*it);
        if (!step.keep) {
            it = reminders.erase(it);
            continue;
        }
        n.fireTime = step.next;
        ++it;
    }
    return due;
}

// Scans all of them because the vector has no time order; an empty schedule gives nullopt.
std::optional<core::LocalDateTime> ReminderSchedule::nextFiring() const {
    std::optional<core::LocalDateTime> first;
    for (const auto& r : reminders)
        if (!first || r.notification.fireTime < *first) first = r.notification.fireTime;
    return first;
}

// dump throws on text that is not valid UTF-8; ScheduleFile::update catches that and reports it as
// a write problem.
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
        auto& written = j["reminders"].back();
        if (n.dailyAt) written["dailyAt"] = core::formatMinuteOfDay(*n.dailyAt);
        // Two strings in braces become a JSON array, start first, which is the order fromJson
        // reads them in.
        if (n.quietHours)
            written["quiet"] = {core::formatMinuteOfDay(n.quietHours->from),
                                core::formatMinuteOfDay(n.quietHours->to)};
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
            // The negated test below also refuses NaN, for which both comparisons are false. 0
            // passes, -1 and 1e80 do not.
            n.repeatIntervalSeconds = r.at("everySeconds").get<double>();
            // Up to a few centuries, so the arithmetic on microseconds cannot overflow.
            if (!(n.repeatIntervalSeconds >= 0 && n.repeatIntervalSeconds <= kLongestRepeat))
                throw std::runtime_error("a repeat out of range");
            // Only an absent member means none: a null here is not a string, so it throws.
            if (r.contains("dailyAt")) n.dailyAt = timeMember(r.at("dailyAt"));
            if (r.contains("quiet")) {
                const json& q = r.at("quiet");
                if (!q.is_array() || q.size() != 2)
                    throw std::runtime_error("\"quiet\" is not two times");
                n.quietHours = core::QuietHours{timeMember(q[0]), timeMember(q[1])};
            }
            s.reminders.push_back(std::move(sr));
        }
        return s;
    } catch (const json::exception& e) {
        // Neither the JSON library's exceptions nor invalid_argument derive from runtime_error, so
        // both are rethrown as the one type callers are promised. The runtime_errors thrown above
        // pass through unchanged.
        throw std::runtime_error(e.what());
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(e.what());
    }
}

}  // namespace pm::platform::desktop
