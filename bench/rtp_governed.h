#pragma once
// The return to player as the machine pays it, derived exactly from the
// enumeration counts: the payout governor reshapes the outcome of every
// settled spin, and three wilds start a free-spin series that costs one bet.
//
// Governor. A settled spin draws the five stops; an outcome that pays more
// than 1.9 x the total bet is kept on a coin of 1 and drawn again on a 2,
// every other outcome is kept. With p the chance of an outcome under one
// draw and q the chance that one draw pays more than 1.9 x the total bet,
// the spin ends on a big outcome with chance (p/2)/(1-q/2) and on any other
// with chance p/(1-q/2); a spin takes 1/(1-q/2) settlements on average. Free
// spins are settled the same way, so every spin of the machine, paid or
// free, has this governed distribution, independently of every other spin.
//
// Series. Let W be the win of a settled spin and r its chance of showing
// three wilds (both governed). The trigger spin is the first of 16 spins, so
// 15 remain after it; every later spin uses one and adds 16 with chance r.
// The remaining count after k free spins is 15 + sum(16 A_i - 1) (A_i the
// award of spin i), and the series ends when it reaches 0. Whether spin i is
// played depends only on the spins before it, so Wald's identity gives for
// the number F of spins after the trigger 0 = 15 + E[F] (16 r - 1), that is
// E[F] = 15 / (1 - 16 r) (finite since 16 r < 1), and for their win
// E[F] E[W]. The trigger spin's own win is a spin's win given three wilds.
//
// Renewal. A cycle is one paid spin and, when it awards, its whole series;
// cycles are independent and alike, and each costs exactly one total bet
// (the series' bets but the last are given back). The long-run return is
// therefore E[C] / total bet, C the cycle's win, with
//   E[C] = (1 - r) E[W | no award] + r (E[W | award] + E[F] E[W]).
//
// Spread. For the standard error of a simulation, read the series as a tree:
// each free spin, with the 16 spins it adds on an award and theirs, wins
// T = W + A (T_1 + ... + T_16), the T_j independent copies, and the cycle
// wins C = W + A (T_1 + ... + T_15). Then E[T] = E[W] / (1 - 16 r),
//   E[T^2] (1 - 16 r) = E[W^2] + 32 E[W A] E[T] + 240 r E[T]^2,
//   E[C^2] = E[W^2] + 30 E[W A] E[T] + r (15 E[T^2] + 210 E[T]^2).

#include "rtp_enumeration.h"

#include <cmath>
#include <cstdint>

namespace brev::bench {

struct GovernedReturn {
    int linesplayed = 0;
    double q = 0; // one draw pays more than 1.9 x the total bet
    double settlementsPerSpin = 0;
    double award = 0;             // r: a settled spin shows three wilds
    double spinWin = 0;           // E[W], in total bets
    double awardSpinWin = 0;      // E[W | award], in total bets
    double spinsAfterTrigger = 0; // E[F]
    double seriesWin = 0;         // the trigger's win and its series', in total bets
    double rtp = 0;               // E[C] / total bet, as a fraction
    double cycleDeviation = 0;    // standard deviation of C, in total bets
};

// The governed figures of one lines choice at line bet 1 (every pay and the
// governor's threshold scale with the line bet, so they hold for every bet).
inline GovernedReturn governedReturn(const OutcomeCounts& counts) {
    GovernedReturn g;
    g.linesplayed = counts.linesplayed;
    const double bet = counts.linesplayed;
    const auto big = [bet](std::int32_t win) { return 10.0 * win > 19.0 * bet; };

    double all = 0, bigCount = 0;
    counts.forEach([&](std::int32_t win, bool, std::int64_t n) {
        all += double(n);
        if (big(win))
            bigCount += double(n);
    });
    g.q = bigCount / all;
    g.settlementsPerSpin = 1.0 / (1.0 - g.q / 2.0);

    // Governed sums over the outcomes without and with an award, in credits.
    double noAwardWin = 0, awardWin = 0, winSquared = 0;
    counts.forEach([&](std::int32_t win, bool award, std::int64_t n) {
        const double p = double(n) / all;
        const double governed = (big(win) ? p / 2.0 : p) * g.settlementsPerSpin;
        winSquared += governed * win * win;
        if (award) {
            g.award += governed;
            awardWin += governed * win;
        } else {
            noAwardWin += governed * win;
        }
    });
    g.spinWin = (noAwardWin + awardWin) / bet;
    g.awardSpinWin = g.award > 0 ? awardWin / g.award / bet : 0;
    g.spinsAfterTrigger = 15.0 / (1.0 - 16.0 * g.award);
    g.seriesWin = g.awardSpinWin + g.spinsAfterTrigger * g.spinWin;
    g.rtp = noAwardWin / bet + g.award * g.seriesWin;

    const double w2 = winSquared / (bet * bet), wa = awardWin / bet, r = g.award;
    const double t = g.spinWin / (1.0 - 16.0 * r);
    const double t2 = (w2 + 32.0 * wa * t + 240.0 * r * t * t) / (1.0 - 16.0 * r);
    const double c2 = w2 + 30.0 * wa * t + r * (15.0 * t2 + 210.0 * t * t);
    g.cycleDeviation = std::sqrt(c2 - g.rtp * g.rtp);
    return g;
}

} // namespace brev::bench
