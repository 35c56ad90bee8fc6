#pragma once
// One profile's money as a test sees it: where it stood at a starting point,
// and every movement since. The machine's credit, invested sum, books and
// series win must always equal what the ledger derives from them.

#include <cstdint>

namespace brev::testing {

using Money = std::int64_t;

struct Ledger {
    Money bank0 = 0, invested0 = 0, wager0 = 0, total0 = 0, games0 = 0;
    Money putIn = 0;     // coins and Quick Credit, less what Zero Credit removed
    Money bets = 0;      // total bets of the charged spins: one per series
    Money charged = 0;   // charged spins: a series with its trigger spin is one
    Money wins = 0;      // every settled spin's win, free spins included
    Money credited = 0;  // wins paid into the credit: a paid spin's, a series' at Take Win
    Money lost = 0;      // stakes lost in a gamble, or with it at an exit
    Money gains = 0;     // gamble net gains collected
    Money openStake = 0; // the stake of the open gamble, out of the credit
    Money series = 0;    // the series win not yet taken
    Money forfeited = 0; // series wins lost by an exit

    Money net() const { return credited + gains - bets - lost - openStake; }
    Money bank() const { return bank0 + putIn + net(); }
    Money invested() const { return invested0 + putIn; }
    Money wager() const { return wager0 + bets; }
    Money games() const { return games0 + charged; }
    Money total() const { return total0 + wins + gains; }
    // Every settled win is in the credit, waits in a series or was lost with one.
    bool winsAccounted() const { return wins == credited + series + forfeited; }
};

} // namespace brev::testing
