#include "engine/scheduler.hpp"

#include <cmath>

namespace pm::engine {

namespace {
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
}

void Scheduler::add(Controller& owner, std::string_view name, double due, double period,
                    bool repeating) {
    entries_.push_back(
        {&owner, std::string(name), due, period, repeating, 0, nextSeq_++, 0, 0, false});
}

void Scheduler::schedule(Controller& owner, std::string_view name, double now, double delay) {
    add(owner, name, now + delay, 0, false);
}

void Scheduler::scheduleRepeating(Controller& owner, std::string_view name, double now,
                                  double delay, double period) {
    add(owner, name, now + delay, period, true);
}

void Scheduler::cancel(Controller& owner, std::string_view name) {
    std::erase_if(entries_, [&](const Entry& e) {
        return e.owner == &owner && (name.empty() || e.name == name);
    });
}

std::size_t Scheduler::pickNext(double now) const {
    std::size_t best = kNone;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        const double due = e.due();
        if (due > now || e.waitsForNextPass(pass_)) continue;
        if (e.lastPass == pass_ && e.runsInPass >= kMaxRunsPerCallPerPass) continue;
        if (best == kNone) {
            best = i;
            continue;
        }
        const Entry& b = entries_[best];
        const double bdue = b.due();
        if (due < bdue || (due == bdue && e.seq < b.seq)) best = i;
    }
    return best;
}

std::size_t Scheduler::runDue(double now, const Runner& run) {
    ++pass_;
    std::size_t ran = 0;
    for (;;) {
        const std::size_t i = pickNext(now);
        if (i == kNone) break;
        Entry& e = entries_[i];
        const double due = e.due();
        Controller* owner = e.owner;
        const std::string name = e.name;
        if (!e.repeating) {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            if (e.lastPass != pass_) e.runsInPass = 0;
            e.lastPass = pass_;
            ++e.runsInPass;
            ++e.n;
        }
        // The entry may be cancelled, or others added, while it runs: nothing here holds on to
        // it across the call.
        run(*owner, name, due);
        ++ran;
    }
    // A period so short it hit the cap skips what it missed.
    for (Entry& e : entries_) {
        if (e.repeating && e.period > 0 && e.lastPass == pass_ &&
            e.runsInPass >= kMaxRunsPerCallPerPass && e.due() <= now) {
            skipPast(e, now);
            if (onWarning && !e.warned)
                onWarning("Scheduler: '" + e.name +
                          "' falls due too often; skipped to the next period");
            e.warned = true;
        }
    }
    return ran;
}

void Scheduler::skipPast(Entry& e, double now) {
    // Above 2^53 a run count no longer names a distinct point of the grid, and a larger double
    // may not even fit the counter.
    constexpr double kMaxCount = 9007199254740992.0;
    const double behind = std::floor((now - e.first) / e.period) + 1;
    if (behind < kMaxCount) {  // false for NaN and infinity too
        e.n = static_cast<std::uint64_t>(behind);
        // The division may land one short.
        for (int i = 0; i < 2 && e.due() <= now; ++i) ++e.n;
        if (e.due() > now) return;
    }
    // No multiple of the period moves the due time past now: restart the grid just after it.
    e.first = std::nextafter(now, std::numeric_limits<double>::infinity());
    e.n = 0;
}

double Scheduler::nextDue() const {
    double best = std::numeric_limits<double>::infinity();
    for (const Entry& e : entries_) {
        if (e.waitsForNextPass(pass_)) continue;
        best = std::min(best, e.due());
    }
    return best;
}

std::size_t Scheduler::pendingCount() const {
    return entries_.size();
}

}  // namespace pm::engine
