// Exact return to player before the payout governor: every one of the 22^5
// equally likely stop combinations goes through the game's tally and pays.

#include "rtp_enumeration.h"

#include <chrono>
#include <cstdio>
#include <thread>

using namespace brev::bench;

namespace {

// One walk per reel-1 stop, side by side; the counts add up.
AllCounts countAll() {
    std::array<AllCounts, brev::rules::kStops> parts;
    std::vector<std::thread> workers;
    for (int s1 = 1; s1 <= brev::rules::kStops; ++s1)
        workers.emplace_back([&parts, s1] { parts[s1 - 1] = countOutcomes(s1, s1); });
    for (auto& w : workers)
        w.join();
    AllCounts all = parts[0];
    for (std::size_t i = 1; i < parts.size(); ++i)
        for (std::size_t c = 0; c < all.size(); ++c)
            all[c].merge(parts[i][c]);
    return all;
}

} // namespace

int main() {
    const auto start = std::chrono::steady_clock::now();
    const AllCounts all = countAll();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    std::printf("Return to player before the payout governor, over all %lld stop combinations\n",
                static_cast<long long>(kCombinations));
    std::printf("(line bet 1: every pay scales with the line bet, so the figures hold for every "
                "bet)\n\n");
    std::printf("%5s %14s %12s %14s %16s\n", "lines", "won (credits)", "RTP %", "P(3 wilds)",
                "P(win > 1.9 bet)");
    for (const OutcomeCounts& c : all) {
        std::int64_t won = 0, combos = 0, awards = 0, big = 0;
        c.forEach([&](std::int32_t win, bool award, std::int64_t n) {
            won += win * n;
            combos += n;
            if (award)
                awards += n;
            if (10 * win > 19 * c.linesplayed)
                big += n;
        });
        const double bet = static_cast<double>(combos) * c.linesplayed;
        std::printf("%5d %14lld %12.6f %14.8f %16.8f\n", c.linesplayed, static_cast<long long>(won),
                    100.0 * static_cast<double>(won) / bet,
                    static_cast<double>(awards) / static_cast<double>(combos),
                    static_cast<double>(big) / static_cast<double>(combos));
        if (combos != kCombinations)
            std::printf("  (counted %lld combinations, expected %lld)\n",
                        static_cast<long long>(combos), static_cast<long long>(kCombinations));
    }
    std::printf("\nenumeration took %.3f s (%u threads, one per reel-1 stop)\n", took.count(),
                static_cast<unsigned>(brev::rules::kStops));
    return 0;
}
