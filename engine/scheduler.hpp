#pragma once
// Named timed calls that controllers make on themselves.
//
// Due times are double-precision seconds on the monotonic clock. A repeating call's n-th due time
// is first + n * period, computed afresh each time, so it never drifts. A pass runs every call
// that has fallen due, in due-time order, ties in the order they were scheduled; a call whose
// period is shorter than the time since the last pass runs once for every time it fell due. A
// call scheduled during a pass whose due time is already reached runs later in the same pass,
// never re-entrantly. A non-positive period runs at most once per pass, so nothing can hang the
// loop.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace pm::engine {

class Controller;

class Scheduler {
  public:
    // What runs a call: the engine passes the call through its failure boundary.
    using Runner = std::function<void(Controller&, const std::string& name, double due)>;

    void schedule(Controller& owner, std::string_view name, double now, double delay);
    void scheduleRepeating(Controller& owner, std::string_view name, double now, double delay,
                           double period);
    // Drops every pending call of `owner` with that name; the empty name drops all of them.
    void cancel(Controller& owner, std::string_view name);

    // Runs every call due at or before `now`. Returns how many calls ran.
    std::size_t runDue(double now, const Runner& run);

    // The earliest pending due time, or +infinity.
    [[nodiscard]] double nextDue() const;
    [[nodiscard]] std::size_t pendingCount() const;

    // A period so short that it falls due more often than this in one pass is capped there (one
    // log line says so); it keeps its phase and resumes at the next pass. A period below the
    // precision of its due time, where no multiple of it moves the due time past now, starts its
    // grid afresh just after now.
    static constexpr std::size_t kMaxRunsPerCallPerPass = 100'000;
    std::function<void(const std::string&)> onWarning;

  private:
    struct Entry {
        Controller* owner;
        std::string name;
        double first;   // first due time
        double period;  // repeating calls only
        bool repeating;
        std::uint64_t n;    // how many times it has run
        std::uint64_t seq;  // scheduling order, for ties
        std::uint64_t lastPass;
        std::size_t runsInPass;
        bool warned;  // the cap has been logged once for this call
        [[nodiscard]] double due() const {
            // n == 0 is `first` itself, even for an infinite period (0 * inf is NaN).
            return repeating && period > 0 && n > 0 ? first + static_cast<double>(n) * period
                                                    : first;
        }
        // A non-positive period runs once per pass; after that it waits for the next pass.
        [[nodiscard]] bool waitsForNextPass(std::uint64_t pass) const {
            return repeating && period <= 0 && lastPass == pass;
        }
    };

    void add(Controller& owner, std::string_view name, double due, double period, bool repeating);
    // Moves a capped call to its first due time after `now`.
    static void skipPast(Entry& e, double now);
    // Index of the entry to run next at `now` in the current pass, or npos.
    [[nodiscard]] std::size_t pickNext(double now) const;

    std::vector<Entry> entries_;
    std::uint64_t nextSeq_ = 0;
    std::uint64_t pass_ = 0;
};

}  // namespace pm::engine
