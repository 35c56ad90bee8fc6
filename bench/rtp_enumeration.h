#pragma once
// The exhaustive walk over every stop combination of the five reels, each
// equally likely, through the game's own tally and pay code. The walk yields
// the outcome of every combination for every lines choice; the counts of
// outcomes by spin win are all that the return figures need.

#include "spin/rules.h"

#include <array>
#include <cstdint>
#include <vector>

namespace brev::bench {

inline constexpr std::int64_t kCombinations =
    std::int64_t{rules::kStops} * rules::kStops * rules::kStops * rules::kStops * rules::kStops;

inline constexpr std::array<int, 5> kLineChoices{1, 5, 10, 15, 20};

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
    // Calls f(spinwin, freeSpinAward, count) for every outcome that occurs.
    template <class F> void forEach(F&& f) const {
        for (int award = 0; award < 2; ++award)
            for (std::size_t win = 0; win < bySpinwin[award].size(); ++win)
                if (bySpinwin[award][win] != 0)
                    f(static_cast<std::int32_t>(win), award == 1, bySpinwin[award][win]);
    }
};

using AllCounts = std::array<OutcomeCounts, kLineChoices.size()>;

// Counts the outcomes of the combinations with reel-1 stop in
// firstStop1..lastStop1, for every lines choice.
inline AllCounts countOutcomes(int firstStop1 = 1, int lastStop1 = 22) {
    AllCounts counts;
    for (std::size_t i = 0; i < kLineChoices.size(); ++i)
        counts[i].linesplayed = kLineChoices[i];
    forEachTally(
        [&](const rules::Tally& t) {
            for (auto& c : counts)
                c.add(outcomeOf(t, c.linesplayed));
        },
        firstStop1, lastStop1);
    return counts;
}

} // namespace brev::bench
