/*
 * Holds the machine's fixed tables and the arithmetic that turns five reel stops into pays.
 * tallyReel gives each payline one code per paying symbol: the sum of the weights of the reels
 * that show that symbol, or a wild, on the line. payingRun maps each code back to the length of
 * the unbroken run from reel 1. evaluate then reads those codes line by line to find the line
 * pays, applies the wild doubling and adds the scatter pay. clearTally must run before the five
 * tallyReel calls of a spin.
 */
#include "spin/rules.h"

#include <algorithm>
#include <cassert>

namespace brev::rules {

namespace {

constexpr Symbol W = Wild;
constexpr Symbol S = Scatter;

// The strips, position 1..24 at index 0..23.
constexpr std::array<std::array<Symbol, kStripLen>, kReels> kStrips{{
    {S,    Jack, King,  Nine,    Shoe, Jack,  Bag,  Nine, Queen, Cart,   Nine, S,
     Jack, Cart, Queen, Trolley, Bag,  Glove, King, Shoe, Glove, Driver, S,    Nine},
    {Nine, W,       King, Queen, Nine, Jack,    Queen, Cart, S,      Bag,  Glove, W,
     Jack, Trolley, King, Nine,  Shoe, Trolley, Queen, Jack, Driver, Cart, W,     Bag},
    {S,    Nine, Queen, Shoe, Glove,  Jack,    Bag,  Shoe, Cart, Glove, W,     Nine,
     Shoe, Jack, Queen, Bag,  Driver, Trolley, Nine, Bag,  Jack, King,  Glove, W},
    {Bag,  Glove, Cart, King, Nine, Cart,   S,       Bag,  Glove, Queen, W,    Jack,
     Nine, King,  Shoe, W,    Jack, Driver, Trolley, Nine, Bag,   Queen, Shoe, Glove},
    {Nine,  Shoe,  King, Queen, Glove, Bag,     Jack,   King, S,    Bag,  Nine, Cart,
     Queen, Glove, Jack, Shoe,  Bag,   Trolley, Driver, Cart, King, Jack, Nine, Shoe},
}};

// Serpentine cell numbers: [reel][row].
constexpr std::array<std::array<std::int8_t, kRows>, kReels> kCells{{
    {1, 2, 3},
    {6, 5, 4},
    {7, 8, 9},
    {12, 11, 10},
    {13, 14, 15},
}};

constexpr Row T = Top;
constexpr Row M = Middle;
constexpr Row B = Bottom;

// The row of every payline on reels 1..5.
constexpr std::array<std::array<Row, kReels>, kLines> kPaylines{{
    {M, M, M, M, M}, // 1
    {T, T, T, T, T}, // 2
    {B, B, B, B, B}, // 3
    {T, M, B, M, T}, // 4
    {B, M, T, M, B}, // 5
    {T, T, M, T, T}, // 6
    {B, B, M, B, B}, // 7
    {M, T, T, T, M}, // 8
    {M, B, B, B, M}, // 9
    {M, M, T, M, M}, // 10
    {M, M, B, M, M}, // 11
    {T, M, M, M, T}, // 12
    {B, M, M, M, B}, // 13
    {T, M, T, M, T}, // 14
    {M, T, M, T, M}, // 15
    {B, M, B, M, B}, // 16
    {M, B, M, B, M}, // 17
    {T, B, T, B, T}, // 18
    {B, T, B, T, B}, // 19
    {M, T, B, T, M}, // 20
}};

// The weights give every subset of reels a distinct sum. 8+7 = 15 pays two, 8+7+6 = 21 pays three,
// 8+7+6+10 = 31 pays four, and the full set of 51 pays five.
constexpr std::array<std::int16_t, kReels> kWeights{8, 7, 6, 10, 20};

// The lines through each cell of a reel, ascending: [reel][row].
struct RowList {
    std::array<std::int8_t, kLines> lines{};
    int count = 0;
};

constexpr std::array<std::array<RowList, kRows>, kReels> makeRowLists() {
    std::array<std::array<RowList, kRows>, kReels> lists{};
    for (int line = 1; line <= kLines; ++line)
        for (int reel = 0; reel < kReels; ++reel) {
            RowList& list = lists[reel][kPaylines[line - 1][reel]];
            list.lines[list.count++] = static_cast<std::int8_t>(line);
        }
    return lists;
}

constexpr auto kRowLists = makeRowLists();

// Run length of every reel-set code 0..51; 0 where the code pays no run.
constexpr std::array<std::int8_t, 52> makeRuns() {
    std::array<std::int8_t, 52> runs{};
    // A code that has reels 1 and 2 but lacks reel 3 pays a run of two: 25 = 8+7+10, 35 = 8+7+20,
    // 45 = 8+7+10+20.
    runs[15] = runs[25] = runs[35] = runs[45] = 2;
    // 41 = 8+7+6+20: the gap at reel 4 cuts the run at three.
    runs[21] = runs[41] = 3;
    runs[31] = 4;
    runs[51] = 5;
    return runs;
}

constexpr auto kRuns = makeRuns();

// Line pays in line bets: [symbol][run], runs 0..5.
constexpr std::array<std::array<std::int16_t, 6>, kPayingSymbols + 1> kPays{{
    {0, 0, 0, 0, 0, 0},
    {0, 0, 0, 5, 15, 75},     // jack
    {0, 0, 0, 5, 25, 125},    // king
    {0, 0, 0, 5, 10, 30},     // nine
    {0, 0, 0, 15, 75, 300},   // glove
    {0, 0, 0, 5, 30, 150},    // bag
    {0, 0, 0, 5, 30, 100},    // queen
    {0, 0, 0, 10, 40, 200},   // shoe
    {0, 0, 5, 50, 250, 1000}, // driver
    {0, 0, 0, 5, 25, 200},    // cart
    {0, 0, 0, 25, 125, 500},  // trolley
}};

// Indexed by the scatter count: two scatters pay 1, three pay 5, and so on, times the line bet and
// the lines played.
constexpr std::array<std::int8_t, kReels + 1> kScatterFactors{0, 0, 1, 5, 10, 20};

// The order in which the settlement looks at a line's codes.
constexpr std::array<Symbol, kPayingSymbols> kPayOrder{Bag,  Driver, Trolley, Cart, Glove,
                                                       Nine, King,   Queen,   Shoe, Jack};

} // namespace

Symbol symbolAt(int reel, int pos) {
    assert(reel >= 1 && reel <= kReels && pos >= 1 && pos <= kStripLen);
    return kStrips[reel - 1][pos - 1];
}

int cellNumber(int reel, Row row) {
    assert(reel >= 1 && reel <= kReels);
    return kCells[reel - 1][row];
}

Row paylineRow(int line, int reel) {
    assert(line >= 1 && line <= kLines && reel >= 1 && reel <= kReels);
    return kPaylines[line - 1][reel - 1];
}

int paylineCell(int line, int reel) {
    return cellNumber(reel, paylineRow(line, reel));
}

int reelWeight(int reel) {
    assert(reel >= 1 && reel <= kReels);
    return kWeights[reel - 1];
}

int payingRun(int code) {
    // The largest possible code is 51, so only a bad caller can reach this guard.
    if (code < 0 || code >= static_cast<int>(kRuns.size()))
        return 0;
    return kRuns[code];
}

int linePay(int symbol, int run) {
    if (symbol < 1 || symbol > kPayingSymbols || run < 2 || run > 5)
        return 0;
    return kPays[symbol][run];
}

int scatterFactor(int scatters) {
    if (scatters < 0 || scatters > kReels)
        return 0;
    return kScatterFactors[scatters];
}

void clearTally(Tally& t) {
    t = Tally{};
}

void tallyReel(Tally& t, int reel, int stop) {
    assert(reel >= 1 && reel <= kReels && stop >= 1 && stop <= kStops);
    const auto weight = kWeights[reel - 1];
    for (int row = Top; row <= Bottom; ++row) {
        // The window is rows stop..stop+2. Stop 22 at Bottom reads index 23, the last strip
        // position, which is why stops end at 22 while the strip has 24 positions.
        const Symbol sym = kStrips[reel - 1][stop - 1 + row];
        const RowList& list = kRowLists[reel - 1][row];
        const auto cell = kCells[reel - 1][row];
        // A scatter never changes a line code, so it cannot take part in any line pay.
        if (sym == Scatter) {
            t.scattercell[reel] = cell;
            ++t.scattercount;
        } else if (sym == Wild) {
            // A wild counts as every paying symbol on each of its lines. Strips 1 and 5 contain no
            // wild, so a wild never starts or ends a run.
            for (int i = 0; i < list.count; ++i) {
                const int line = list.lines[i];
                for (int k = 1; k <= kPayingSymbols; ++k)
                    t.linesym[k][line] = static_cast<std::int16_t>(t.linesym[k][line] + weight);
                t.linewild[line] = weight;
            }
            t.wildcell[reel] = cell;
            t.wildcell2[reel] = cell;
            ++t.wildcount;
        } else {
            for (int i = 0; i < list.count; ++i) {
                auto& code = t.linesym[sym][list.lines[i]];
                // Reel 1 is tallied first, after clearTally, so assigning its weight has the same
                // effect as adding it.
                code = reel == 1 ? weight : static_cast<std::int16_t>(code + weight);
            }
        }
    }
}

Pays evaluate(const Tally& t, int linebet, int linesplayed) {
    Pays p;
    const auto bet = static_cast<std::int16_t>(linebet);
    const int lines = std::clamp(linesplayed, 0, kLines);
    // With 3 scatters, a line bet of 2 and 20 lines: 2*5*20 = 200.
    p.scatterpay = static_cast<std::int16_t>(bet * scatterFactor(t.scattercount) * lines);

    bool wildflag = false;
    for (int line = 1; line <= lines; ++line) {
        for (const Symbol sym : kPayOrder) {
            const int run = payingRun(t.linesym[sym][line]);
            if (run == 0)
                continue;
            const int pay = kPays[sym][run];
            // Only the driver pays on a run of two; every other symbol's run-2 code falls through
            // here.
            if (pay == 0)
                continue;
            // On a line that already paid, a shorter run is skipped while an equal or longer run
            // pays as well. Example: bag pays 3 first, then jack's run of 2 is skipped. A run of
            // five always pays.
            if (run < 5 && p.linematch[line] > run)
                continue;
            p.spinwin += static_cast<std::int16_t>(bet * pay);
            p.winline[line] = static_cast<std::int16_t>(line);
            p.linematch[line] = static_cast<std::int16_t>(run);
            // Any wild on a paying line doubles the line total once, not once per line.
            if (t.linewild[line] > 0)
                wildflag = true;
        }
    }

    if (wildflag)
        p.spinwin *= 2;
    p.wildDoubled = wildflag;
    // The scatter pay is added after the doubling and so is never doubled: line wins of 30 with a
    // wild and a scatter pay of 20 give 80.
    p.spinwin += p.scatterpay;
    return p;
}

} // namespace brev::rules
