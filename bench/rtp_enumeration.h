#pragma once
// The exhaustive walk over every stop combination of the five reels, each
// equally likely, through the game's own tally and pay code. The walk yields
// the outcome of every combination for every lines choice; the counts of
// outcomes by spin win are all that the return figures need.

#include "spin/rules.h"

#include <array>
#include <cstdint>
#include <thread>
#include <vector>

namespace brev::bench {

inline constexpr std::int64_t kCombinations =
    std::int64_t{rules::kStops} * rules::kStops * rules::kStops * rules::kStops * rules::kStops;

inline const std::vector<int> kLineChoices{1, 5, 10, 15, 20};

namespace detail {

// level[r] holds the tally of reels 1..r; each level is tallied once per stop
// of its reel and copied on by the reels after it.
template <int Reel, class Visit>
void tallyFrom(std::array<rules::Tally, rules::kReels + 1>& level, Visit& visit, int firstStop,
               int lastStop) {
    for (int stop = firstStop; stop <= lastStop; ++stop) {
        level[Reel] = level[Reel - 1];
        rules::tallyReel(level[Reel], Reel, stop);
        if constexpr (Reel == rules::kReels)
            visit(static_cast<const rules::Tally&>(level[Reel]));
        else
            tallyFrom<Reel + 1>(level, visit, 1, rules::kStops);
    }
}

} // namespace detail

// Calls visit(tally) once for each combination whose reel-1 stop lies in
// firstStop1..lastStop1, with the tally the five reel procedures leave. The
// tallies of the outer reels are kept per level, so each combination costs
// one copy and the tally of reel 5 alone.
template <class Visit> void forEachTally(Visit&& visit, int firstStop1 = 1, int lastStop1 = 22) {
    std::array<rules::Tally, rules::kReels + 1> level{};
    rules::clearTally(level[0]);
    detail::tallyFrom<1>(level, visit, firstStop1, lastStop1);
}

// What one combination gives for one lines choice at line bet 1 (every pay
// scales with the line bet, so these hold for every bet).
struct Outcome {
    std::int32_t spinwin = 0;
    bool freeSpinAward = false; // three wilds in view
};

inline Outcome outcomeOf(const rules::Tally& t, int linesplayed) {
    return {rules::evaluate(t, 1, linesplayed).spinwin, t.wildcount >= 3};
}

// How many combinations give each outcome, for one lines choice.
struct OutcomeCounts {
    int linesplayed = 0;
    // [freeSpinAward][spinwin at line bet 1]
    std::array<std::vector<std::int64_t>, 2> bySpinwin;

    void add(const Outcome& o, std::int64_t n = 1) {
        auto& v = bySpinwin[o.freeSpinAward ? 1 : 0];
        if (v.size() <= static_cast<std::size_t>(o.spinwin))
            v.resize(o.spinwin + 1, 0);
        v[o.spinwin] += n;
    }
    void merge(const OutcomeCounts& other) {
        other.forEach([this](std::int32_t win, bool award, std::int64_t n) {
            add({win, award}, n);
        });
    }
    // Credits won over the counted combinations, and how many were counted.
    std::int64_t won() const {
        std::int64_t sum = 0;
        forEach([&sum](std::int32_t win, bool, std::int64_t n) { sum += win * n; });
        return sum;
    }
    std::int64_t combinations() const {
        std::int64_t sum = 0;
        forEach([&sum](std::int32_t, bool, std::int64_t n) { sum += n; });
        return sum;
    }
    // Calls f(spinwin, freeSpinAward, count) for every outcome that occurs.
    template <class F> void forEach(F&& f) const {
        for (int award = 0; award < 2; ++award)
            for (std::size_t win = 0; win < bySpinwin[award].size(); ++win)
                if (bySpinwin[award][win] != 0)
                    f(static_cast<std::int32_t>(win), award == 1, bySpinwin[award][win]);
    }
};

// Counts per lines choice, in the order the choices were asked for.
using AllCounts = std::vector<OutcomeCounts>;

// Counts the outcomes of the combinations with reel-1 stop in
// firstStop1..lastStop1, for each of the given lines choices.
inline AllCounts countOutcomes(const std::vector<int>& lineChoices, int firstStop1 = 1,
                               int lastStop1 = 22) {
    AllCounts counts(lineChoices.size());
    for (std::size_t i = 0; i < lineChoices.size(); ++i)
        counts[i].linesplayed = lineChoices[i];
    forEachTally(
        [&](const rules::Tally& t) {
            for (auto& c : counts)
                c.add(outcomeOf(t, c.linesplayed));
        },
        firstStop1, lastStop1);
    return counts;
}

// The same over every combination, one walk per reel-1 stop side by side;
// the counts add up.
inline AllCounts countAllOutcomes(const std::vector<int>& lineChoices) {
    std::array<AllCounts, rules::kStops> parts;
    std::vector<std::thread> workers;
    for (int s1 = 1; s1 <= rules::kStops; ++s1)
        workers.emplace_back(
            [&parts, &lineChoices, s1] { parts[s1 - 1] = countOutcomes(lineChoices, s1, s1); });
    for (auto& w : workers)
        w.join();
    AllCounts all = parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i)
        for (std::size_t c = 0; c < all.size(); ++c)
            all[c].merge(parts[i][c]);
    return all;
}

} // namespace brev::bench
